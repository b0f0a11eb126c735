/*
 * Turns the ad members of the settings into an AdServiceSettings with checked numbers, and maps ad
 * kinds to their names. FromSettings passes each number through Clamped and reads the two failure
 * lists with KindList, which matches words against AdKindName. The per-kind arrays are indexed by
 * the AdKind value, so the enum and kKeySuffix must keep the same order.
 */
#include "platform/ads/AdServiceSettings.h"

#include "engine/Log.h"
#include "engine/Settings.h"

#include <algorithm>
#include <sstream>

namespace platform {
namespace {

// Walked only to match names, so its order is free, but a kind left out could not be named in a
// list.
constexpr AdKind kKinds[] = {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner, AdKind::Mrec, AdKind::AppOpen};
constexpr const char* kKeySuffix[] = {"Interstitial", "Rewarded", "Banner", "Mrec", "AppOpen"};

// A comma-separated list of kind names ("all" for every kind); unknown names are logged.
std::array<bool, 5> KindList(const char* key) {
  std::array<bool, 5> out{};
  std::stringstream list(engine::Settings::GetString(key));
  std::string word;
  while (std::getline(list, word, ',')) {
    // Spaces are dropped, so "banner, mrec" gives both kinds, and an empty entry between two
    // commas is skipped.
    word.erase(std::remove(word.begin(), word.end(), ' '), word.end());
    if (word.empty()) continue;
    bool known = false;
    for (AdKind k : kKinds) {
      if (word == "all" || word == AdKindName(k)) {
        out[static_cast<size_t>(k)] = true;
        known = true;
      }
    }
    if (!known) engine::Log::Warningf("settings: \"{}\" names no ad kind: \"{}\"", key, word);
  }
  return out;
}

// An out-of-range value becomes the fallback, not the nearest bound: a load time of 700000 gives
// 800, not 600000.
int Clamped(const std::string& key, int value, int lo, int hi, int fallback) {
  if (value >= lo && value <= hi) return value;
  engine::Log::Errorf("settings: member \"{}\" must be between {} and {}; using {}", key, lo, hi, fallback);
  return fallback;
}

}  // namespace

AdServiceSettings AdServiceSettings::FromSettings() {
  using engine::Settings;
  AdServiceSettings s;
  // Settings hold milliseconds and the struct holds seconds: 300 becomes 0.3.
  s.initSeconds = static_cast<float>(Clamped("adsInitMilliseconds", Settings::GetInt("adsInitMilliseconds"), 0, 60000, 300)) / 1000.0f;
  s.loadSeconds = static_cast<float>(Clamped("adsLoadMilliseconds", Settings::GetInt("adsLoadMilliseconds"), 0, 600000, 800)) / 1000.0f;
  for (size_t i = 0; i < 5; ++i) {
    std::string fill = std::string("adsFill") + kKeySuffix[i];
    s.fillPercent[i] = Clamped(fill, Settings::GetInt(fill), 0, 100, 100);
    std::string revenue = std::string("adsRevenueMicros") + kKeySuffix[i];
    // The fallback is the struct's own default, still in place at this point: -1 for Rewarded
    // leaves 25000.
    s.revenueMicros[i] = Clamped(revenue, Settings::GetInt(revenue), 0, 100000000, static_cast<int>(s.revenueMicros[i]));
  }
  s.failLoad = KindList("adsFailLoad");
  s.failShow = KindList("adsFailShow");
  s.videoSeconds = static_cast<float>(Clamped("adsVideoSeconds", Settings::GetInt("adsVideoSeconds"), 1, 600, 15));
  s.interstitialCloseSeconds =
      static_cast<float>(Clamped("adsInterstitialCloseSeconds", Settings::GetInt("adsInterstitialCloseSeconds"), 0, 120, 5));
  s.countryCode = Settings::GetString("adsCountryCode");
  s.watchAtOnce = Settings::GetBool("adsWatchAtOnce");
  return s;
}

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::Banner: return "banner";
    case AdKind::Mrec: return "mrec";
    case AdKind::AppOpen: return "appopen";
  }
  return "?";
}

const char* AdFormatLabel(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "INTER";
    case AdKind::Rewarded: return "REWARDED";
    case AdKind::Banner: return "BANNER";
    case AdKind::Mrec: return "MREC";
    case AdKind::AppOpen: return "APPOPEN";
  }
  return "?";
}

}  // namespace platform
