#pragma once
// The one entry point for full-screen ads. Until the ad service has been started (it comes with the
// monetisation work), an interstitial completes at once and a rewarded video pays at once, as the
// manager does before initialisation. The banner calls only record whether a banner is wanted.
#include "game/foundation/LazySingleton.h"

#include <functional>
#include <string>

namespace game {

class Ads : public foundation::LazySingleton<Ads> {
 public:
  bool initedAds = false;
  bool adsInitedComplete = false;
  bool ActiveAds = true;
  static inline float CappingTime = 45;
  static inline bool EnableCollapseBanner = true;

  void ShowInterstitial(std::function<void()> complete, const std::string& placemancet);
  void ShowVideoReward(std::function<void()> complete, const std::string& placement);
  bool IsReadyInter() const { return false; }
  // The consent check's answer: may ads be personalised.
  void UpdateConsent(bool isConsent) { consent = isConsent; }
  bool consent = false;
  void ShowBanner();
  void HideBanner();
  bool BannerShown() const { return bannerShown; }

  // Counts kept for the headless tools and tests.
  int interstitialRequests = 0;
  int rewardRequests = 0;
  std::string lastPlacement;

 private:
  bool bannerShown = false;
};

}  // namespace game
