#pragma once
// How the local ad services behave, read from settings.json (every member has a default):
//   "adsInitMilliseconds": 300        time the services take to start
//   "adsLoadMilliseconds": 800        time one ad takes to load
//   "adsFillInterstitial" .. "adsFillAppOpen": 100   percent of loads that bring an ad
//   "adsFailLoad": ""                 kinds whose loads always fail, comma separated
//   "adsFailShow": ""                 kinds whose shows always fail ("interstitial,rewarded", "all")
//   "adsVideoSeconds": 15             length of a rewarded video
//   "adsInterstitialCloseSeconds": 5  countdown before an interstitial can be closed
//   "adsRevenueMicrosInterstitial" .. "adsRevenueMicrosAppOpen"   revenue of one impression, micro-USD
//   "adsCountryCode": "US"            the country the mediation service reports
//   "adsWatchAtOnce": false           every full-screen ad ends the frame after it shows, watched to the
//                                     end (runs and tests that are not about ads)
// Fill draws use the engine's shared generator only when a fill is strictly between 0 and 100, so a run
// with the defaults draws nothing and a seeded headless run repeats exactly either way.
#include "platform/ads/AdTypes.h"

#include <array>
#include <cstdint>
#include <string>

namespace platform {

struct AdServiceSettings {
  float initSeconds = 0.3f;
  float loadSeconds = 0.8f;
  std::array<int, 5> fillPercent{100, 100, 100, 100, 100};  // by AdKind
  std::array<bool, 5> failLoad{};
  std::array<bool, 5> failShow{};
  float videoSeconds = 15;
  float interstitialCloseSeconds = 5;
  std::array<int64_t, 5> revenueMicros{12000, 25000, 400, 900, 8000};
  std::string countryCode = "US";
  bool watchAtOnce = false;

  int Fill(AdKind k) const { return fillPercent[static_cast<size_t>(k)]; }
  bool FailsLoad(AdKind k) const { return failLoad[static_cast<size_t>(k)]; }
  bool FailsShow(AdKind k) const { return failShow[static_cast<size_t>(k)]; }
  int64_t RevenueMicros(AdKind k) const { return revenueMicros[static_cast<size_t>(k)]; }

  // From engine::Settings; bad values are logged and replaced by their default.
  static AdServiceSettings FromSettings();
};

}  // namespace platform
