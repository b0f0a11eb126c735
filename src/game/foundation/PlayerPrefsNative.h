#pragma once
// Reads values of the Android preference store (where the consent SDK keeps its IAB values) through the
// app's Java class "com.pallorix.utility.PlayerPrefsNativeAndroid". Never fails towards the caller:
// without the class, its instance or an activity (the desktop), or on a Java error, the default comes back.
#include "platform/AndroidBridge.h"

#include <optional>
#include <string>

namespace Qarn::Utils {

class PlayerPrefsNative {
 public:
  static constexpr const char* kClassName = "com.pallorix.utility.PlayerPrefsNativeAndroid";

  static std::string GetString(const std::string& key, const std::string& valueDefault);
  static int GetInt(const std::string& key, int valueDefault);
  // Drops the cached class, preference object and activity (done by itself when the bridge changes).
  static void ResetCache();

 private:
  // Fetches what is not cached yet; true when both the preference object and the activity exist.
  static bool EnsureCached();

  static inline std::optional<platform::AndroidJavaClass> javaClass_;
  static inline platform::AndroidJavaObject preference_;
  static inline platform::AndroidJavaObject activity_;
  static inline uint64_t bridgeGeneration_ = 0;
};

}  // namespace Qarn::Utils
