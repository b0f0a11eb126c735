#include "engine/Settings.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

struct SettingsState {
  Json values = Json::object();
  std::filesystem::path file;
  bool loaded = false;
  std::set<std::string, std::less<>> warned;
};

SettingsState& St() {
  static SettingsState s;
  return s;
}

Json MakeDefaults() {
  Json d = Json::object();
  // The web level table: the comma-separated export of one spreadsheet.
  d["levelTableUrl"] = "https://sheets.tidemerge.example/d/tidemerge-level-table/export?format=csv";
  d["adsSdkKey"] = "";
  // Ad unit identifiers by ad format.
  d["interstitial"] = "test-interstitial";
  d["rewarded"] = "test-rewarded";
  d["banner"] = "test-banner";
  // The ad network's collapsible banner unit.
  d["collapsibleBanner"] = "test-collapsible-banner";
  d["mrec"] = "test-mrec";
  d["appopen"] = "test-appopen";
  // The local ad services (platform/ads/AdServiceSettings.h says what each does).
  d["adsInitMilliseconds"] = 300;
  d["adsLoadMilliseconds"] = 800;
  for (const char* kind : {"Interstitial", "Rewarded", "Banner", "Mrec", "AppOpen"}) d[std::string("adsFill") + kind] = 100;
  d["adsFailLoad"] = "";
  d["adsFailShow"] = "";
  d["adsVideoSeconds"] = 15;
  d["adsInterstitialCloseSeconds"] = 5;
  d["adsRevenueMicrosInterstitial"] = 12000;
  d["adsRevenueMicrosRewarded"] = 25000;
  d["adsRevenueMicrosBanner"] = 400;
  d["adsRevenueMicrosMrec"] = 900;
  d["adsRevenueMicrosAppOpen"] = 8000;
  d["adsCountryCode"] = "US";
  d["adsWatchAtOnce"] = false;
  d["analyticsKey"] = "";
  d["attributionKey"] = "";
  // Where analytics events are sent, and where remote configuration is fetched; empty: nowhere.
  d["analyticsCollectorUrl"] = "";
  d["remoteConfigUrl"] = "";
  // The player's region as the consent service sees it: "EEA" or "UK" need a consent form.
  d["consentRegion"] = "";
  d["consentTestMode"] = false;
  // Downloads: the whole request must end within the timeout, and its answer must fit the cap.
  d["httpTimeoutSeconds"] = 10;
  d["httpMaxBodyBytes"] = 4 * 1024 * 1024;
  return d;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

bool IsServiceAddress(const std::string& url) {
  if (url.empty() || url.rfind("https://", 0) == 0) return true;
  if (url.rfind("http://", 0) != 0) return false;
  std::string_view host = std::string_view(url).substr(7);
  host = host.substr(0, host.find_first_of(":/?"));
  // 127.x.y.z only: a name such as 127.0.0.1.example.org is not this machine.
  bool dotted = host.rfind("127.", 0) == 0 &&
                host.find_first_not_of("0123456789.") == std::string_view::npos;
  return host == "localhost" || dotted;
}

const char* KindOf(const Json& v) {
  if (v.is_string()) return "a string";
  if (v.is_boolean()) return "true or false";
  if (v.is_number_integer()) return "an integer";
  return "a value";
}

// Whether `value` may replace `current` (a default of that kind); `why` says what is wrong otherwise.
bool Accept(std::string_view key, const Json& current, const Json& value, std::string& why) {
  if (current.is_string() && !value.is_string()) {
    why = "must be a string";
    return false;
  }
  if (current.is_boolean() && !value.is_boolean()) {
    why = "must be true or false";
    return false;
  }
  if (current.is_number_integer()) {
    if (!value.is_number_integer()) {
      why = "must be an integer";
      return false;
    }
    // An unsigned 64-bit member has no signed value; anything else is compared as signed.
    if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
      why = "is out of range";
      return false;
    }
    int64_t n = value.get<int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
      why = "is out of range";
      return false;
    }
  }
  // Service addresses are fetched over TLS only, except on this machine; an empty one switches it off.
  if (EndsWith(key, "Url") && value.is_string() && !IsServiceAddress(value.get<std::string>())) {
    why = "must be an https:// address";
    return false;
  }
  return true;
}

void Merge(SettingsState& s, const Json& file, const std::string& name) {
  for (auto it = file.begin(); it != file.end(); ++it) {
    const std::string& key = it.key();
    const Json& value = it.value();
    auto known = s.values.find(key);
    std::string why;
    if (known != s.values.end()) {
      if (!Accept(key, *known, value, why)) {
        Log::Errorf("{}: member \"{}\" {}; using the default", name, key, why);
        continue;
      }
      *known = value;
    } else if (value.is_string() || value.is_boolean() || value.is_number_integer()) {
      s.values[key] = value;
    } else {
      Log::Warningf("{}: member \"{}\" is not a string, true/false or an integer; ignored", name, key);
    }
  }
}

void EnsureLoaded() {
  if (!St().loaded) Settings::Load();
}

// The member, when it exists and has the kind `is` checks for.
template <typename Is>
const Json* Lookup(std::string_view key, Is is, const char* wanted) {
  EnsureLoaded();
  SettingsState& s = St();
  auto it = s.values.find(key);
  if (it != s.values.end() && is(*it)) return &*it;
  if (s.warned.insert(std::string(key)).second) {
    if (it == s.values.end())
      Log::Warningf("settings: no member \"{}\"", key);
    else
      Log::Warningf("settings: member \"{}\" is {}, not {}", key, KindOf(*it), wanted);
  }
  return nullptr;
}

}  // namespace

const Json& Settings::Defaults() {
  static const Json defaults = MakeDefaults();
  return defaults;
}

void Settings::Reset() {
  SettingsState& s = St();
  s.values = Defaults();
  s.file.clear();
  s.loaded = false;
  s.warned.clear();
}

void Settings::Load() { LoadFrom(Paths::SettingsFile()); }

void Settings::LoadFrom(const std::filesystem::path& file) {
  Reset();
  SettingsState& s = St();
  s.loaded = true;
  s.file = file;
  const std::string name = file.string();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    Log::Infof("settings: no {}; using the built-in settings", name);
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.good() && !in.eof()) {
    Log::Errorf("{}: cannot be read; using the built-in settings", name);
    return;
  }
  Json parsed;
  try {
    parsed = Json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    // Only the position: the parser's own message quotes the text, which may hold a key.
    Log::Errorf("{}: not valid JSON (syntax error at byte {}); using the built-in settings", name, e.byte);
    return;
  } catch (const nlohmann::json::exception&) {
    // A number beyond a double's range (1e999) is refused by the parser with its own error kind.
    Log::Errorf("{}: not valid JSON (a value out of range); using the built-in settings", name);
    return;
  }
  if (!parsed.is_object()) {
    Log::Errorf("{}: must hold one JSON object; using the built-in settings", name);
    return;
  }
  Merge(s, parsed, name);
}

std::string Settings::GetString(std::string_view key) {
  const Json* v = Lookup(key, [](const Json& j) { return j.is_string(); }, "a string");
  return v ? v->get<std::string>() : std::string();
}

bool Settings::GetBool(std::string_view key) {
  const Json* v = Lookup(key, [](const Json& j) { return j.is_boolean(); }, "true or false");
  return v ? v->get<bool>() : false;
}

int Settings::GetInt(std::string_view key) {
  const Json* v = Lookup(key, [](const Json& j) { return j.is_number_integer(); }, "an integer");
  if (!v) return 0;
  // Unknown members were not range-checked when read.
  int64_t n = v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                  ? std::numeric_limits<int64_t>::max()
                  : v->get<int64_t>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    Log::Warningf("settings: member \"{}\" is out of range", key);
    return 0;
  }
  return static_cast<int>(n);
}

bool Settings::Has(std::string_view key) {
  EnsureLoaded();
  return St().values.contains(key);
}

const std::filesystem::path& Settings::LoadedFile() { return St().file; }

}  // namespace engine
