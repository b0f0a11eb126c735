/*
 * Downloads configuration values as text and serves them in two stages. Fetch puts a parsed answer
 * into fetched_, and GetValue reads only active_, so new values stay unseen until Activate copies
 * them across. That lets the caller choose the moment at which settings change. ConfigValue keeps
 * the text and converts it to a number or a flag each time it is asked.
 */
#include "platform/LocalRemoteConfig.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/HttpClient.h"
#include "platform/MainThread.h"
#include "platform/ServiceSlot.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {
namespace {
ServiceSlot<RemoteConfigService>& Slot() {
  static auto* slot =
      new ServiceSlot<RemoteConfigService>([] { return std::unique_ptr<RemoteConfigService>(LocalRemoteConfig::FromSettings()); });
  return *slot;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Accepts a number only if it fills the whole text apart from surrounding spaces: " 12.5 " gives
// 12.5, while "12px" and "+5" give nothing. from_chars ignores the locale, so the decimal
// separator is a point on every machine.
std::optional<double> Number(const std::string& text) {
  double v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(*b))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(e[-1]))) --e;
  if (b == e) return std::nullopt;
  auto [end, ec] = std::from_chars(b, e, v);
  // from_chars also reads "inf" and "nan", which the finite test turns away.
  if (ec != std::errc() || end != e || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Empty text counts as false, so a key with an empty value is a valid flag. Spaces are not
// trimmed, and other words or numbers, such as "2", are no flag at all.
std::optional<bool> Flag(const std::string& text) {
  std::string t = Lower(text);
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off" || t.empty()) return false;
  return std::nullopt;
}
}  // namespace

const char* ToString(FetchStatus status) {
  switch (status) {
    case FetchStatus::Completed: return "Completed";
    case FetchStatus::Faulted: return "Faulted";
    case FetchStatus::Cancelled: break;
  }
  return "Cancelled";
}

bool ConfigValue::IsNumber() const { return has_ && Number(text_).has_value(); }
// Missing keys and unreadable text both give 0, and BooleanValue likewise gives false; IsNumber
// and IsBool tell a real zero or false from these.
double ConfigValue::DoubleValue() const { return has_ ? Number(text_).value_or(0.0) : 0.0; }
bool ConfigValue::IsBool() const { return has_ && Flag(text_).has_value(); }
bool ConfigValue::BooleanValue() const { return has_ && Flag(text_).value_or(false); }

RemoteConfigService& RemoteConfigService::Get() { return Slot().Get(); }
void RemoteConfigService::Set(std::unique_ptr<RemoteConfigService> service) { Slot().Set(std::move(service)); }

LocalRemoteConfig::LocalRemoteConfig(std::string url, int timeoutSeconds)
    : url_(std::move(url)), timeoutSeconds_(timeoutSeconds > 0 ? timeoutSeconds : 10) {}

std::unique_ptr<LocalRemoteConfig> LocalRemoteConfig::FromSettings() {
  return std::make_unique<LocalRemoteConfig>(engine::Settings::GetString("remoteConfigUrl"),
                                             engine::Settings::GetInt("httpTimeoutSeconds"));
}

std::optional<std::map<std::string, std::string, std::less<>>> LocalRemoteConfig::ParseValues(const std::string& body,
                                                                                            std::string& error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value to
  // test for.
  engine::Json j = engine::Json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    error = "the answer is not JSON";
    return std::nullopt;
  }
  if (!j.is_object()) {
    error = "the answer is not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, std::string, std::less<>> values;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const engine::Json& v = it.value();
    // Strings are taken without their JSON quotes, while numbers keep their JSON spelling: "a" is
    // stored as a, 1.5 as 1.5 and true as the word true, which Flag reads back.
    if (v.is_string()) values[it.key()] = v.get<std::string>();
    else if (v.is_boolean()) values[it.key()] = v.get<bool>() ? "true" : "false";
    else if (v.is_number()) values[it.key()] = v.dump();
    // Arrays, objects and null are not values a key can have; they are left out.
  }
  return values;
}

void LocalRemoteConfig::Fetch(double /*cacheExpirySeconds*/, std::function<void(FetchStatus)> done) {
  // No cache: every fetch asks the server, as a cache expiry of zero does.
  if (url_.empty()) {
    engine::Log::Info("remote config: no remoteConfigUrl in the settings; nothing fetched");
    // Posted rather than called here, so the caller has finished its own call to Fetch before the
    // answer arrives.
    MainThread::Post([done = std::move(done)] {
      if (done) done(FetchStatus::Faulted);
    });
    return;
  }
  // The weak reference expires when this object is destroyed. The callback holds a bare this, so
  // it must test the reference before touching any member; done is still told Cancelled.
  std::weak_ptr<bool> alive = alive_;
  HttpClient::Get(
      url_,
      [this, alive, done = std::move(done)](const HttpResponse& r) {
        FetchStatus status = FetchStatus::Faulted;
        if (alive.expired()) {
          status = FetchStatus::Cancelled;
        } else if (!r.ok) {
          engine::Log::Warningf("remote config: download failed: {}", r.error);
        } else {
          std::string error;
          if (auto values = ParseValues(r.body, error)) {
            // The whole set is replaced, not merged: a key absent from the new answer disappears
            // at the next Activate. If two fetches complete before that, the later one to finish
            // wins.
            fetched_ = std::move(*values);
            fetchedNew_ = true;
            status = FetchStatus::Completed;
          } else {
            engine::Log::Warningf("remote config: {}; keeping the values", error);
          }
        }
        if (done) done(status);
      },
      timeoutSeconds_);
}

void LocalRemoteConfig::Activate() {
  // Without a newly completed fetch this changes nothing, so it may be called repeatedly or after
  // a failed download.
  if (!fetchedNew_) return;
  active_ = fetched_;
  fetchedNew_ = false;
}

ConfigValue LocalRemoteConfig::GetValue(std::string_view key) const {
  // The map's std::less<> comparator allows a lookup by string_view without building a string.
  auto it = active_.find(key);
  return it == active_.end() ? ConfigValue() : ConfigValue(it->second);
}

}  // namespace platform
