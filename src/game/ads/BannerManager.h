#pragma once
// Decides which banner is shown. Until the ad services arrive, a request only records that a banner
// was asked for; hiding hides the mediation banner of Ads.
#include "game/foundation/LazySingleton.h"

namespace game {

class BannerManager : public foundation::LazySingleton<BannerManager> {
 public:
  void RequestBanner(bool forceMAx);
  void Show();
  void HideBanner();
  bool IsReady() const { return false; }

  int requestCount = 0;
  bool lastForceMax = false;
};

}  // namespace game
