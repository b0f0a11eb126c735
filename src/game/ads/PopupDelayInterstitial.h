#pragma once
// The ad-break notice: a popup that pauses the game for a short real-time delay before what follows it
// (normally an interstitial), and the singleton that holds it. Nothing opens it yet; it is ready to be
// put in front of Ads::ShowInterstitial.
#include "game/foundation/KordoSingleton.h"
#include "game/rewards/Popup.h"

#include <functional>

namespace game {

class PopupDelayInterstitial : public Popup {
 public:
  std::function<void()> OnHide;
  float delayDuration = 2;  // real seconds

  // Pauses the game, shows the notice, and after delayDuration real seconds hides it, resumes the game
  // and runs `callBack`.
  void ShowWithCloseCallBack(std::function<void()> callBack);

 protected:
  void Init() override {}
};

class AdsDelayHelper : public foundation::KordoSingleton<AdsDelayHelper> {
 public:
  engine::Handle<game::PopupDelayInterstitial> PopupDelayInterstitial;
  void OnCreate() override;
};

}  // namespace game
