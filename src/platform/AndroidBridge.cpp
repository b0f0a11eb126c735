/*
 * Passes Java-style calls to a replaceable back end and checks the kind of the values that come
 * back. One process-wide state holds the back end, which is the desktop one from the start. That
 * one recognises its few objects by fixed ids: CallStatic or CurrentActivity hands out an object,
 * and Call picks the action from its id and the method name. Calls it does not know give a null
 * value.
 */
#include "platform/AndroidBridge.h"

#include "engine/Log.h"
#include "platform/NativePreferences.h"

namespace platform {
namespace {
struct BridgeState {
  std::unique_ptr<AndroidBackend> backend = std::make_unique<DesktopAndroidBackend>();
  uint64_t generation = 0;
};
// Built on first use, so the bridge also works when called during static initialisation.
BridgeState& State() {
  static BridgeState s;
  return s;
}
// The numbers follow the order of the alternatives in JavaValueData; reordering the variant means
// reordering these cases.
const char* KindName(const JavaValueData& d) {
  switch (d.index()) {
    case 0: return "null";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "string";
    case 4: return "object";
    default: return "runnable";
  }
}
// Being noreturn, it lets the As... methods end without a return. AsInt on a text throws "java
// value is string, not int".
[[noreturn]] void WrongKind(const JavaValueData& d, const char* wanted) {
  throw AndroidJavaException(std::string("java value is ") + KindName(d) + ", not " + wanted);
}
}  // namespace

// Null comes in two forms: an empty value, and an object whose id is 0.
bool JavaValue::IsNull() const {
  if (std::holds_alternative<std::monostate>(data_)) return true;
  if (auto* o = std::get_if<AndroidJavaObject>(&data_)) return o->IsNull();
  return false;
}

// Kinds are not converted: a bool or a text holding digits throws here.
int JavaValue::AsInt() const {
  if (auto* v = std::get_if<int>(&data_)) return *v;
  WrongKind(data_, "int");
}

bool JavaValue::AsBool() const {
  if (auto* v = std::get_if<bool>(&data_)) return *v;
  WrongKind(data_, "bool");
}

// The reference points into this value, so it must not outlive it.
const std::string& JavaValue::AsString() const {
  if (auto* v = std::get_if<std::string>(&data_)) return *v;
  WrongKind(data_, "string");
}

AndroidJavaObject JavaValue::AsObject() const {
  if (std::holds_alternative<std::monostate>(data_)) return {};
  if (auto* v = std::get_if<AndroidJavaObject>(&data_)) return *v;
  WrongKind(data_, "object");
}

const JavaRunnable& JavaValue::AsRunnable() const {
  if (auto* v = std::get_if<JavaRunnable>(&data_)) return *v;
  WrongKind(data_, "runnable");
}

namespace {
// Ids start at 1 because 0 means a null object.
enum DesktopObject : uint64_t { kActivity = 1, kPreferences = 2, kToast = 3 };
}  // namespace

AndroidJavaObject DesktopAndroidBackend::CurrentActivity() { return AndroidJavaObject(kActivity, "android.app.Activity"); }

JavaValue DesktopAndroidBackend::CallStatic(std::string_view className, std::string_view method,
                                            const std::vector<JavaValue>& args) {
  if (className == kPreferenceClass && method == "instance") return AndroidJavaObject(kPreferences, std::string(className));
  if (className == "android.widget.Toast" && method == "makeText" && args.size() >= 2 && args[1].IsString()) {
    // The text stays in the back end, not in the returned object; show logs whatever the latest
    // makeText left here.
    toastText_ = args[1].AsString();
    return AndroidJavaObject(kToast, "android.widget.Toast");
  }
  return {};
}

JavaValue DesktopAndroidBackend::Call(const AndroidJavaObject& target, std::string_view method,
                                      const std::vector<JavaValue>& args) {
  // The action runs before Call returns, so its effects are visible to the caller at once and its
  // exceptions reach the caller.
  if (target.id() == kActivity && method == "runOnUiThread" && !args.empty() && args[0].IsRunnable()) {
    args[0].AsRunnable()();  // the desktop has one thread for the game and its UI
    return {};
  }
  // The arguments are activity, key and default. The default must match the method's kind,
  // otherwise the answer is null; when the key has no stored value, the default itself is
  // returned.
  if (target.id() == kPreferences && args.size() == 3 && args[1].IsString()) {
    const std::string& key = args[1].AsString();
    if (method == "GetString" && args[2].IsString()) {
      auto v = NativePreferences::GetString(key);
      return v ? JavaValue(*v) : args[2];
    }
    if (method == "GetInt" && args[2].IsInt()) {
      auto v = NativePreferences::GetInt(key);
      return v ? JavaValue(*v) : args[2];
    }
  }
  if (target.id() == kToast && method == "show") {
    engine::Log::Info("Toast: " + toastText_);
    return {};
  }
  return {};
}

AndroidBackend& AndroidBridge::Backend() { return *State().backend; }

// The old back end is destroyed here, so references from Backend() end with it. Object ids belong
// to the back end that gave them out, which is why the generation moves on.
void AndroidBridge::SetBackend(std::unique_ptr<AndroidBackend> backend) {
  BridgeState& s = State();
  s.backend = backend ? std::move(backend) : std::make_unique<DesktopAndroidBackend>();
  ++s.generation;
}

uint64_t AndroidBridge::BackendGeneration() { return State().generation; }

// The class is looked up at construction, so a missing one throws here and not at the first static
// call.
AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  AndroidBridge::Backend().FindClass(className_);
}

}  // namespace platform
