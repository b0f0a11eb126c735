#pragma once
// Remote configuration as the game calls it: fetch, activate, read a value by key. On the desktop it is
// LocalRemoteConfig: a JSON object fetched from the setting "remoteConfigUrl". A mobile back end would
// wrap its SDK behind the same calls.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

enum class FetchStatus { Completed, Faulted, Cancelled };
const char* ToString(FetchStatus status);

// One value as fetched: its text, read as a number or a flag as the SDKs read them. A key that has no
// active value reads as absent (HasValue false), 0 and false.
class ConfigValue {
 public:
  ConfigValue() = default;
  explicit ConfigValue(std::string text) : text_(std::move(text)), has_(true) {}
  bool HasValue() const { return has_; }
  const std::string& StringValue() const { return text_; }
  // Absent when the text is not a number (or there is none).
  bool IsNumber() const;
  double DoubleValue() const;
  // "true", "1", "yes", "on" (any case) are true; "false", "0", "no", "off", "" false; others are not flags.
  bool IsBool() const;
  bool BooleanValue() const;

 private:
  std::string text_;
  bool has_ = false;
};

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  // Fetches the values (a cache younger than `cacheExpirySeconds` may answer instead); `done` runs on
  // the main thread. Fetched values take effect only once activated.
  virtual void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) = 0;
  // Makes the last fetched values the active ones; nothing when nothing new was fetched.
  virtual void Activate() = 0;
  virtual ConfigValue GetValue(std::string_view key) const = 0;

  static RemoteConfigService& Get();
  static void Set(std::unique_ptr<RemoteConfigService> service);
};

}  // namespace platform
