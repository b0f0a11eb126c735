#include "game/ads/BannerManager.h"

#include "engine/Log.h"
#include "game/ads/Ads.h"

namespace game {

void BannerManager::RequestBanner(bool forceMAx) {
  ++requestCount;
  lastForceMax = forceMAx;
  // The mediation banner for every request until the collapsible banner is chosen here.
  Ads::Instance()->RequestBanner(nullptr);
}

void BannerManager::Show() { engine::Log::Info("Show Banner: False"); }

void BannerManager::HideBanner() { engine::Log::Info("Hide Banner: False"); }

}  // namespace game
