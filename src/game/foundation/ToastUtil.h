#pragma once
// A short Android toast with a message, for quick on-device echoes; nothing without an activity.
#include <string>

namespace foundation {

class ToastUtil {
 public:
  static void ShowAndroidToastMessage(const std::string& message);
};

}  // namespace foundation
