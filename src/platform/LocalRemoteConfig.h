#pragma once
// The desktop remote configuration: GET the JSON object at the setting "remoteConfigUrl" (https, or
// http to this machine) on a worker thread, with the HTTP timeout of the settings. Members that are
// strings, numbers or true/false become values; a failed download or anything but a JSON object is a
// faulted fetch and changes nothing. No address: every fetch is faulted at once, so the values stay
// what they were before any fetch.
#include "platform/RemoteConfigService.h"

#include <map>
#include <optional>

namespace platform {

class LocalRemoteConfig final : public RemoteConfigService {
 public:
  LocalRemoteConfig(std::string url, int timeoutSeconds);
  static std::unique_ptr<LocalRemoteConfig> FromSettings();

  void Fetch(double cacheExpirySeconds, std::function<void(FetchStatus)> done) override;
  void Activate() override;
  ConfigValue GetValue(std::string_view key) const override;

  // The values of a JSON object as text; nothing when the text is not a JSON object.
  static std::optional<std::map<std::string, std::string, std::less<>>> ParseValues(const std::string& body,
                                                                                  std::string& error);

 private:
  std::string url_;
  int timeoutSeconds_;
  std::map<std::string, std::string, std::less<>> fetched_, active_;
  bool fetchedNew_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
