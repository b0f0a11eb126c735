/*
 * Runs the age picker along two paths that meet in Contine(): the continue button, and a countdown
 * routine that the previous and next buttons hold back. Those two buttons set a flag and a time
 * stamp; OnUpdate clears the flag once the time is up, and the routine waits for that. OnUpdate
 * also polls for the MREC, so it can appear at any point of the countdown.
 */
#include "game/flow/UISelectAge.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/ads/MRectUtils.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

void UISelectAge::OnStart() {
  if (engine::Button* b = contineButton.Get()) b->onClick.Add(this, [this] { ContinueButtonClick(); });
  if (engine::Button* b = prevButton.Get()) b->onClick.Add(this, [this] { PreButtonClick(); });
  if (engine::Button* b = nextButton.Get()) b->onClick.Add(this, [this] { NextButtonClick(); });
  ShowAge();
  StartRoutine(IE_CountDown());
  if (engine::Text* t = debugDPIText.Get()) t->text = fmt::format("density: {}", MRectUtils::GetDPI());
}

void UISelectAge::OnDestroy() {
  for (engine::Handle<engine::Button>* h : {&contineButton, &prevButton, &nextButton})
    if (engine::Button* b = h->Get()) b->onClick.Remove(this);
}

void UISelectAge::OnUpdate() {
  if (engine::Time::time() - lastSelectTime > userSelectTimeOut) isUserSelectingAge = false;
  TryShowMRect();
}

void UISelectAge::TryShowMRect() {
  if (!Ads::IsMrectLoaded || showed) return;
  engine::RectTransform* place = adPlaceRect.Get();
  engine::CanvasScaler* s = scaler.Get();
  if (!place || !s) {
    engine::Log::Error("age screen: no place or canvas scaler for the MREC; showing none");
    // Set on failure too, so that OnUpdate does not log the same error every frame.
    showed = true;
    return;
  }
  showed = true;
  engine::Vec2 pos = MRectUtils::UpdateAdsPos(*place, *s);
  engine::Log::Info(fmt::format("loading pos a: ({:.1f}, {:.1f})", pos.x, pos.y));
  Ads::Instance()->ShowMRect(pos);
}

void UISelectAge::ChangeAge(int by) {
  currentAge = std::clamp(currentAge + by, minAge, maxAge);
  ShowAge();
  isUserSelectingAge = true;
  lastSelectTime = engine::Time::time();
}

void UISelectAge::NextButtonClick() { ChangeAge(1); }
void UISelectAge::PreButtonClick() { ChangeAge(-1); }
void UISelectAge::ContinueButtonClick() { Contine(); }

void UISelectAge::Contine() {
  // The button and the countdown can both arrive here; only the first call goes on.
  if (isUserProgressDone) return;
  isUserProgressDone = true;
  StopAllRoutines();
  // The screen may be destroyed during the 0.1 s, so the callback holds a handle; the MREC is
  // hidden either way.
  engine::Handle<UISelectAge> self(this);
  engine::Tween::DelayedCall(0.1f, [self] {
    Ads::Instance()->HideMRect();
    if (UISelectAge* screen = self.Get()) screen->isContinue_ = true;
  });
}

void UISelectAge::ShowAge() {
  if (engine::Text* t = ageText.Get()) t->text = std::to_string(currentAge);
}

engine::Routine UISelectAge::IE_CountDown() {
  int counter = countDownTime;
  while (true) {
    // Tested below zero, so 0 is shown as well: a countDownTime of 10 shows 10 down to 0 and takes
    // at least eleven seconds.
    if (counter < 0) {
      Contine();
      co_return;
    }
    if (engine::Text* t = timeText.Get()) t->text = fmt::format(fmt::runtime(kCountdownFormat), counter);
    // Checked once per number, so a press during the second that follows takes effect at the next
    // number.
    co_await engine::Wait::Until([this] { return !isUserSelectingAge; });
    co_await engine::Wait::RealSeconds(1);
    --counter;
  }
}

}  // namespace game
