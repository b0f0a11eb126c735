/*
 * Plays the overlay's entrance on every enable and hands control back to BettwenLoading when the
 * fade completes. Its updates only read the bar's fill, which is moved elsewhere, and rewrite a
 * label only when the shown value changes.
 */
#include "game/flow/LoadingAppear.h"

#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/flow/BettwenLoading.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

void LoadingAppear::OnEnable() {
  // No dot count or percentage equals -1, so the OnUpdate call below refreshes both labels at
  // once.
  shownPercent_ = -1;
  shownDots_ = -1;
  OnUpdate();
  engine::CanvasGroup* group = content.Get();
  if (!group) {
    // With no content there is no fade to wait for, and without this call the transition would
    // never start.
    BettwenLoading::Instance()->OnTweenDone();
    return;
  }
  engine::Tween::Kill(group);
  engine::Tween::Kill(group->transform());
  group->alpha = 0;
  group->transform()->SetLocalScale(engine::Vec3(startScale));
  engine::Tween::Scale(group->transform(), 1.0f, duration).SetEase(engine::Ease::OutSine);
  engine::Tween::Fade(group, 1.0f, duration).SetEase(engine::Ease::OutQuad).OnComplete([] {
    if (BettwenLoading::HasInstance()) BettwenLoading::Instance()->OnTweenDone();
  });
}

void LoadingAppear::OnUpdate() {
  if (engine::Text* t = label.Get()) {
    // Cycles through 0 to 3 dots: at 2 s, 5 % 4 gives one dot.
    const int dots = static_cast<int>(engine::Time::unscaledTime() * 2.5) % 4;
    if (dots != shownDots_) {
      shownDots_ = dots;
      // Written in place: the text keeps its capacity, so this allocates nothing after the first time.
      t->text.assign(labelText).append(static_cast<size_t>(dots), '.');
    }
  }
  const engine::Image* image = fill.Get();
  if (!image) return;
  if (engine::Image* s = shine.Get()) s->fillAmount = image->fillAmount;
  engine::Text* label = percentText.Get();
  if (!label) return;
  const int percent = static_cast<int>(std::floor(image->fillAmount * 100 + 0.5f));
  if (percent == shownPercent_) return;
  shownPercent_ = percent;
  label->text = fmt::format("{}%", percent);
}

}  // namespace game
