#include "game/ads/PopupDelayInterstitial.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Tween.h"

namespace game {

void PopupDelayInterstitial::ShowWithCloseCallBack(std::function<void()> callBack) {
  engine::Time::SetTimeScale(0);
  OnHide = std::move(callBack);
  Show();
  // A delayed call in real time, not a routine: it must outlive the popup going inactive as it hides.
  engine::Handle<PopupDelayInterstitial> self(this);
  engine::Tween::DelayedCall(delayDuration, [self] {
    PopupDelayInterstitial* popup = self.Get();
    if (!popup) {
      engine::Time::SetTimeScale(1);
      return;
    }
    popup->Hide();
    engine::Time::SetTimeScale(1);
    std::function<void()> then = std::move(popup->OnHide);
    popup->OnHide = nullptr;
    if (then) then();
  }, true);
}

void AdsDelayHelper::OnCreate() {
  KordoSingleton::OnCreate();
  if (IsDestroyed()) return;
  if (game::PopupDelayInterstitial* popup = PopupDelayInterstitial.Get()) popup->gameObject()->SetActive(false);
}

}  // namespace game
