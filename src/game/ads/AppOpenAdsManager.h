#pragma once
// The ad network's app-open ad: loaded once per run when the network has started, shown at the end of
// boot and of a scene load when asked, and on coming back to the foreground (the window regaining focus)
// while it is less than 4 hours old. Nothing reloads it: whether it can show again is the network's
// answer. The game is paused while it is on screen.
#include "game/foundation/LazySingleton.h"
#include "platform/ads/AdNetworkService.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace game {

class AppOpenAdsManager : public foundation::LazySingleton<AppOpenAdsManager> {
 public:
  using Clock = std::chrono::system_clock;
  static constexpr const char* TestAdUnit = "ca-app-pub-3940256099942544/3419835294";
  static constexpr auto kLifetime = std::chrono::hours(4);
  // The local date and time; tests move it.
  static inline std::function<Clock::time_point()> Now = [] { return Clock::now(); };

  bool usingTestAds = false;
  std::string androidAdUnit;  // settings "appopen"
  std::string iosAdUnit;
  std::string adUnit;
  std::shared_ptr<platform::AppOpenAd> appOpenAd;
  Clock::time_point _expireTime{};

  void ShowAppOpenAd();
  bool IsAdAvailable() const;
  void LoadAppOpenAd();
  void OnAppStateChanged(platform::AppState state);

  void Init() override;
  void OnEnable() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void SubscribeAdEvents();
};

// The mediation service's app-open ad, kept for a later placement: nothing calls it.
class ApplovinOpenAdsManager {
 public:
  static constexpr const char* AppOpenAdUnitId = "YOUR_AD_UNIT_ID";
  void ShowAdIfReady();
};

}  // namespace game
