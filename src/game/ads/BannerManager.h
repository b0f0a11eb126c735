#pragma once
// Decides which banner is shown: the ad network's collapsible banner (it opens enlarged and the player
// can fold it) or, when that fails, when it is switched off remotely ("EnableCollapseBanner") or when a
// request forces it, the mediation service's plain banner that Ads owns. Every request restarts the
// request routine, and every ad-network load replaces the previous banner view, so a request may bring
// a fresh collapsible banner.
#include "engine/Routine.h"
#include "game/foundation/LazySingleton.h"
#include "platform/ads/AdNetworkService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class BannerManager : public foundation::LazySingleton<BannerManager> {
 public:
  // The ad network's banner unit (settings.json "collapsibleBanner").
  std::string bannerId;
  bool usingTestID = false;
  std::string TestID = "ca-app-pub-3940256099942544/2014213617";
  platform::AdPosition adPosition = platform::AdPosition::BottomCenter;
  bool hideOnLoaded = false;
  std::vector<std::string> testDevices;
  std::shared_ptr<platform::BannerView> _bannerView;
  bool isLoadedBannerAdmob = false;
  engine::RoutineHandle initRoutine;

  void RequestBanner(bool forceMAx);
  void Show();
  void HideBanner();
  bool IsReady() const { return _bannerView && isLoadedBannerAdmob; }
  // Replaces the banner view with a new one loading `id`; `complete` gets whether it loaded.
  void LoadBanner(const std::string& id, std::function<void(bool)> complete);

  // Counts kept for the headless tools and tests.
  int requestCount = 0;
  bool lastForceMax = false;
  // Which banner the last finished request left: "collapsible", "mediation" or "" (none yet).
  std::string lastBannerKind;

  void Init() override;

 private:
  engine::Routine IE_Request(bool forceMAx);
  engine::Routine IE_RequestAdmob();
  engine::Routine IE_RequestMax();
  // Answers of the current request; older requests' answers are ignored by their serial.
  int serial_ = 0;
  bool admobAnswered_ = false, admobLoaded_ = false, maxAnswered_ = false;
};

}  // namespace game
