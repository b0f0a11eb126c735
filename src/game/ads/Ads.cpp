#include "game/ads/Ads.h"

#include "engine/Log.h"

namespace game {

void Ads::ShowInterstitial(std::function<void()> complete, const std::string& placemancet) {
  ++interstitialRequests;
  lastPlacement = placemancet;
  // Not initialised (or ads off): nothing is shown and the caller goes on at once. No ad service is
  // started yet, so this is every case for now.
  if (complete) complete();
}

void Ads::ShowVideoReward(std::function<void()> complete, const std::string& placement) {
  ++rewardRequests;
  lastPlacement = placement;
  engine::Log::Info("Show video reward: " + placement);
  // Ads off or not initialised: a free payout.
  if (complete) complete();
}

void Ads::ShowBanner() {
  if (initedAds) bannerShown = true;
}

void Ads::HideBanner() {
  if (initedAds) bannerShown = false;
}

}  // namespace game
