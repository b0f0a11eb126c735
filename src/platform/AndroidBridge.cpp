#include "platform/AndroidBridge.h"

namespace platform {
namespace {
struct BridgeState {
  std::unique_ptr<AndroidBackend> backend = std::make_unique<DesktopAndroidBackend>();
  uint64_t generation = 0;
};
BridgeState& State() {
  static BridgeState s;
  return s;
}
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
[[noreturn]] void WrongKind(const JavaValueData& d, const char* wanted) {
  throw AndroidJavaException(std::string("java value is ") + KindName(d) + ", not " + wanted);
}
}  // namespace

bool JavaValue::IsNull() const {
  if (std::holds_alternative<std::monostate>(data_)) return true;
  if (auto* o = std::get_if<AndroidJavaObject>(&data_)) return o->IsNull();
  return false;
}

int JavaValue::AsInt() const {
  if (auto* v = std::get_if<int>(&data_)) return *v;
  WrongKind(data_, "int");
}

bool JavaValue::AsBool() const {
  if (auto* v = std::get_if<bool>(&data_)) return *v;
  WrongKind(data_, "bool");
}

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

AndroidBackend& AndroidBridge::Backend() { return *State().backend; }

void AndroidBridge::SetBackend(std::unique_ptr<AndroidBackend> backend) {
  BridgeState& s = State();
  s.backend = backend ? std::move(backend) : std::make_unique<DesktopAndroidBackend>();
  ++s.generation;
}

uint64_t AndroidBridge::BackendGeneration() { return State().generation; }

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  AndroidBridge::Backend().FindClass(className_);
}

}  // namespace platform
