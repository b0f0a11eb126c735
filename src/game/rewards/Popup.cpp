/*
 * Shows and hides dialog windows and runs two attention effects. Popup::Show plays the sound and
 * hands over to PopupAnimation if the object has one, otherwise it just activates the object;
 * either way OnShowComplete follows later through a handle, in case the popup is destroyed
 * meanwhile.
 */
#include "game/rewards/Popup.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/flow/SoundManager.h"

namespace game {

void PopupAnimation::DoShowAnimation(std::function<void()> showComplete) {
  gameObject()->SetActive(true);
  engine::Transform* c = Content();
  // With no content to scale, the popup counts as shown at once and the callback runs before this
  // method returns.
  if (!c) {
    if (showComplete) showComplete();
    return;
  }
  // Ends a tween left from an earlier show, so that two don't scale the same content.
  engine::Tween::Kill(c);
  c->SetLocalScale({0, 0, 0});
  engine::Tween::Scale(c, 1.0f, showDuration).SetEase(ease).SetUpdate(ignoreTimeScale).OnComplete([showComplete] {
    if (showComplete) showComplete();
  });
}

void PopupAnimation::DoHideAnimation(std::function<void()> closeCallback) {
  // Hiding is immediate. A pop-in still under way is stopped first, so it doesn't go on scaling a
  // hidden window.
  if (engine::Transform* c = Content()) engine::Tween::Kill(c);
  gameObject()->SetActive(false);
  if (closeCallback) closeCallback();
}

bool Popup::IsShowing() const { return gameObject()->activeSelf(); }

void Popup::OnCreate() {
  popupAnimation = GetComponent<PopupAnimation>();
  Init();
}

Popup* Popup::Show() {
  SoundManager::Instance()->PlayOneShot("open_popup");
  if (PopupAnimation* a = popupAnimation.Get()) {
    engine::Handle<Popup> self(this);
    a->DoShowAnimation([self] {
      if (Popup* p = self.Get()) p->OnShowComplete();
    });
  } else {
    gameObject()->SetActive(true);
    engine::Handle<Popup> self(this);
    engine::Tween::DelayedCall(0.5f, [self] {
      if (Popup* p = self.Get()) p->OnShowComplete();
    }, true);
  }
  return this;
}

Popup* Popup::Hide() {
  if (PopupAnimation* a = popupAnimation.Get()) {
    a->DoHideAnimation(closeComplete);
  } else {
    gameObject()->SetActive(false);  // a popup without its animation still hides
  }
  return this;
}

void BounceAnimaton::OnEnable() { StartRoutine(IE_Bounce()); }

engine::Routine BounceAnimaton::IE_Bounce() {
  for (;;) {
    co_await engine::Wait::Seconds(waitDuration);
    // One bounce is two loops, out and back, so the even count ends at the starting scale. With
    // the defaults that is 0.6 s of movement after each 2 s wait.
    engine::TweenHandle t = engine::Tween::Scale(transform(), 1.0f + bounceAmount, bounceDuration)
                                .SetLoops(2 * bounceNumber, engine::LoopType::Yoyo);
    co_await engine::Wait::ForTween(t);
  }
}

void ShakeUI::Shake() {
  if (engine::RectTransform* r = shakeRectTrasform.Get())
    engine::Tween::ShakeAnchorPos(r, shakeDuration, shakeAmount, shakeVibrate, 90, false, true);
}

void ShakeUI::RainShakeUI() {
  engine::RectTransform* r = shakeRectTrasform.Get();
  if (!r) return;
  // Finishes a shake still in progress, so that quick repeats don't start from a displaced
  // position and drift. The strength is a fixed 10 here, not shakeAmount.
  engine::Tween::Complete(r);
  engine::Tween::ShakeAnchorPos(r, shakeDuration, 10, shakeVibrate, 90, false, true);
}

}  // namespace game
