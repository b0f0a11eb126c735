#pragma once
// A small bridge to the Android Java runtime: Java classes and objects by name, method calls with a few
// value kinds, the current activity and its UI thread. The calls go to a back end. The desktop one has
// no Java runtime: it stands in for the few Java pieces the game uses (an activity whose UI thread is
// the caller's, the app's preference class reading NativePreferences, toasts written to the log) and
// answers null to everything else. An Android back end (or a test fake) is plugged in with
// AndroidBridge::SetBackend.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class JavaValue;

// A reference to a Java object, kept by the back end under an id. Id 0 is null.
class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;
  AndroidJavaObject(uint64_t id, std::string className) : id_(id), className_(std::move(className)) {}

  bool IsNull() const { return id_ == 0; }
  explicit operator bool() const { return !IsNull(); }
  uint64_t id() const { return id_; }
  const std::string& className() const { return className_; }
  bool operator==(const AndroidJavaObject& o) const { return id_ == o.id_; }

  // Instance method calls; throw AndroidJavaException when the Java side fails.
  template <typename... Args>
  JavaValue Call(std::string_view method, Args&&... args) const;

 private:
  uint64_t id_ = 0;
  std::string className_;
};

// One argument or result: nothing (void or null), a bool, an int (boxed where Java wants an Integer),
// a string, a Java object, or a runnable (an action run on the Java side, e.g. by runOnUiThread).
using JavaRunnable = std::function<void()>;
using JavaValueData = std::variant<std::monostate, bool, int, std::string, AndroidJavaObject, JavaRunnable>;

class JavaValue {
 public:
  JavaValue() = default;
  explicit JavaValue(JavaValueData data) : data_(std::move(data)) {}
  // Implicit, like the values they hold, so calls read Call("GetString", activity, key, fallback).
  JavaValue(const char* s) : data_(std::string(s)) {}       // NOLINT
  JavaValue(std::string s) : data_(std::move(s)) {}          // NOLINT
  JavaValue(std::string_view s) : data_(std::string(s)) {}   // NOLINT
  JavaValue(int v) : data_(v) {}                             // NOLINT
  JavaValue(bool v) : data_(v) {}                            // NOLINT
  JavaValue(AndroidJavaObject o) : data_(std::move(o)) {}    // NOLINT
  JavaValue(JavaRunnable r) : data_(std::move(r)) {}         // NOLINT

  bool IsNull() const;
  bool IsInt() const { return std::holds_alternative<int>(data_); }
  bool IsString() const { return std::holds_alternative<std::string>(data_); }
  bool IsObject() const { return std::holds_alternative<AndroidJavaObject>(data_); }
  bool IsRunnable() const { return std::holds_alternative<JavaRunnable>(data_); }
  // Throw AndroidJavaException when the value is of another kind.
  int AsInt() const;
  bool AsBool() const;
  const std::string& AsString() const;
  AndroidJavaObject AsObject() const;  // a null object for a null value
  const JavaRunnable& AsRunnable() const;
  const JavaValueData& data() const { return data_; }

 private:
  JavaValueData data_;
};

// A failure on the Java side: its message and the Java stack trace.
class AndroidJavaException : public std::runtime_error {
 public:
  AndroidJavaException(const std::string& message, std::string stackTrace = {})
      : std::runtime_error(message), stackTrace_(std::move(stackTrace)) {}
  const std::string& stackTrace() const { return stackTrace_; }

 private:
  std::string stackTrace_;
};

// What actually talks to Java.
class AndroidBackend {
 public:
  virtual ~AndroidBackend() = default;
  // The activity the app runs in; null when there is none.
  virtual AndroidJavaObject CurrentActivity() = 0;
  // Finds a class; throws AndroidJavaException when the Java side has no such class.
  virtual void FindClass(std::string_view className) = 0;
  virtual JavaValue CallStatic(std::string_view className, std::string_view method, const std::vector<JavaValue>& args) = 0;
  virtual JavaValue Call(const AndroidJavaObject& target, std::string_view method, const std::vector<JavaValue>& args) = 0;
};

// The desktop: classes resolve; the activity, the app's preference class
// ("com.pallorix.utility.PlayerPrefsNativeAndroid": instance(), GetString/GetInt(activity, key,
// default)) and android.widget.Toast (makeText, show) are stood in for; every other call answers null.
class DesktopAndroidBackend final : public AndroidBackend {
 public:
  static constexpr const char* kPreferenceClass = "com.pallorix.utility.PlayerPrefsNativeAndroid";
  AndroidJavaObject CurrentActivity() override;
  void FindClass(std::string_view) override {}
  JavaValue CallStatic(std::string_view className, std::string_view method, const std::vector<JavaValue>& args) override;
  JavaValue Call(const AndroidJavaObject& target, std::string_view method, const std::vector<JavaValue>& args) override;

 private:
  std::string toastText_;
};

class AndroidBridge {
 public:
  // The back end in use; the desktop one unless another was set.
  static AndroidBackend& Backend();
  // Replaces the back end (an Android one, or a fake in tests); nullptr restores the desktop one.
  static void SetBackend(std::unique_ptr<AndroidBackend> backend);
  // Counted up on every SetBackend, so callers that cache Java objects know when to drop them.
  static uint64_t BackendGeneration();
  static AndroidJavaObject CurrentActivity() { return Backend().CurrentActivity(); }
};

// A Java class by name, for static calls.
class AndroidJavaClass {
 public:
  // Throws AndroidJavaException when there is no such class.
  explicit AndroidJavaClass(std::string className);
  const std::string& className() const { return className_; }

  template <typename... Args>
  JavaValue CallStatic(std::string_view method, Args&&... args) const {
    return AndroidBridge::Backend().CallStatic(className_, method, std::vector<JavaValue>{JavaValue(std::forward<Args>(args))...});
  }

 private:
  std::string className_;
};

template <typename... Args>
JavaValue AndroidJavaObject::Call(std::string_view method, Args&&... args) const {
  return AndroidBridge::Backend().Call(*this, method, std::vector<JavaValue>{JavaValue(std::forward<Args>(args))...});
}

}  // namespace platform
