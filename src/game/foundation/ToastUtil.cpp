/*
 * Shows a toast by handing a runnable to the current activity's UI thread, and does nothing
 * without an activity.
 */
#include "game/foundation/ToastUtil.h"

#include "engine/Log.h"
#include "platform/AndroidBridge.h"

namespace foundation {

void ToastUtil::ShowAndroidToastMessage(const std::string& message) {
  try {
    platform::AndroidJavaObject activity = platform::AndroidBridge::CurrentActivity();
    if (activity.IsNull()) return;
    // Activity and message are captured by value, so the runnable does not depend on this call's
    // locals.
    activity.Call("runOnUiThread", platform::JavaRunnable([activity, message] {
      // The outer try cannot catch what is thrown once this call has returned, so the runnable
      // handles its own errors.
      try {
        platform::AndroidJavaClass toastClass("android.widget.Toast");
        platform::AndroidJavaObject toast = toastClass.CallStatic("makeText", activity, message, 0).AsObject();
        if (!toast.IsNull()) toast.Call("show");
      } catch (const std::exception& e) {
        engine::Log::Errorf("ToastUtil: {}", e.what());
      }
    }));
  } catch (const std::exception& e) {
    // A toast is only an echo: a Java failure must not reach the caller.
    engine::Log::Errorf("ToastUtil: {}", e.what());
  }
}

}  // namespace foundation
