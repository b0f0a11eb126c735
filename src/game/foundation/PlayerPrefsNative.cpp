/*
 * Calls Java getters through three cached bridge objects. Each read first goes through
 * EnsureCached, which drops objects of an earlier bridge backend and fetches what is absent. Both
 * the fetch and the call sit inside the try, so a std::exception from either is logged and ends in
 * the caller's default.
 */
#include "game/foundation/PlayerPrefsNative.h"

#include "engine/Log.h"

#include <exception>

namespace Qarn::Utils {
namespace {
// The base error's message and its stack trace (Java errors carry one).
void LogError(const char* format, const std::exception& e) {
  // Other exceptions give a null pointer here, and the trace is then left empty.
  const auto* java = dynamic_cast<const platform::AndroidJavaException*>(&e);
  engine::Log::Error(fmt::format(fmt::runtime(format), e.what(), java ? java->stackTrace() : std::string()));
}
}  // namespace

void PlayerPrefsNative::ResetCache() {
  javaClass_.reset();
  preference_ = {};
  activity_ = {};
  // Recorded so that the next EnsureCached sees a match and keeps what it fetches.
  bridgeGeneration_ = platform::AndroidBridge::BackendGeneration();
}

bool PlayerPrefsNative::EnsureCached() {
  if (bridgeGeneration_ != platform::AndroidBridge::BackendGeneration()) ResetCache();
  // A null result is not remembered as final: the next read asks again, reusing the class.
  if (preference_.IsNull()) {
    if (!javaClass_) javaClass_.emplace(kClassName);
    preference_ = javaClass_->CallStatic("instance").AsObject();
  }
  if (activity_.IsNull()) activity_ = platform::AndroidBridge::CurrentActivity();
  return !preference_.IsNull() && !activity_.IsNull();
}

std::string PlayerPrefsNative::GetString(const std::string& key, const std::string& valueDefault) {
  try {
    if (EnsureCached()) {
      // The default goes to Java too, as an argument of the getter.
      std::string value = preference_.Call("GetString", activity_, key, valueDefault).AsString();
      engine::Log::Info("SharePref " + key + " : " + value);
      return value;
    }
    engine::Log::Info("remainMemory nullllll");
  } catch (const std::exception& e) {
    LogError("PlayerPrefsNative GetString is error: {0}\n{1}", e);
  }
  return valueDefault;
}

int PlayerPrefsNative::GetInt(const std::string& key, int valueDefault) {
  try {
    if (EnsureCached()) {
      int value = preference_.Call("GetInt", activity_, key, valueDefault).AsInt();
      engine::Log::Info("SharePref " + key + " : " + std::to_string(value));
      return value;
    }
    engine::Log::Info("remainMemory nullllll");
  } catch (const std::exception& e) {
    LogError("PlayerPrefsNative GetInt is error: {0}\n{1}", e);
  }
  return valueDefault;
}

}  // namespace Qarn::Utils
