#pragma once
// Decides which banner is shown. For now every request asks Ads for the mediation banner at the bottom
// edge; the ad network's collapsible banner is to be chosen here.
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
