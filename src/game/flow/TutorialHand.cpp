/*
 * Keeps a finger and a ring drawn over a target that lives elsewhere in the scene. Show and
 * PlaceAt only store what is wanted and call Follow, which also runs on every late update. Follow
 * alone applies visibility, position and animation, so the hand cannot disagree with its target's
 * state.
 */
#include "game/flow/TutorialHand.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <vector>

namespace game {
namespace {
constexpr float kRingPeriod = 1.1f;  // seconds per pulse
constexpr float kRingAlpha = 0.6f;
}  // namespace

void TutorialHand::OnCreate() { Show(false); }

void TutorialHand::Show(bool show) {
  shown_ = show;
  Follow();
}

void TutorialHand::PlaceAt(engine::Transform* target, engine::Vec2 offset, bool pointDown) {
  target_ = target;
  offset_ = offset;
  // The sprites are touched only when the direction changes, so steps may call this every frame
  // cheaply.
  if (pointDown != pointDown_) {
    pointDown_ = pointDown;
    // The finger and its shadow.
    if (engine::RectTransform* f = finger.Get()) {
      std::vector<engine::Image*> images;
      f->gameObject()->GetComponentsInChildren(images, true);
      for (engine::Image* image : images) image->sprite = pointDown ? "handDown" : "hand";
    }
  }
  Follow();
}

bool TutorialHand::IsVisible() const {
  const engine::Transform* t = target_.Get();
  return shown_ && t && t->gameObject()->activeInHierarchy();
}

void TutorialHand::OnLateUpdate() { Follow(); }

void TutorialHand::Follow() {
  const bool visible = IsVisible();
  engine::RectTransform* f = finger.Get();
  engine::RectTransform* r = ring.Get();
  if (f && f->gameObject()->activeSelf() != visible) f->gameObject()->SetActive(visible);
  if (r && r->gameObject()->activeSelf() != visible) r->gameObject()->SetActive(visible);
  // Past this point IsVisible has proved that target_ is alive, so it is used below without a
  // test.
  if (!visible) return;
  engine::RectTransform* self = rectTransform();
  auto* parent = self ? dynamic_cast<engine::RectTransform*>(self->parent()) : nullptr;
  if (!parent) return;
  // The target's anchor in the parent's canvas units, measured from the parent's bottom-left corner.
  const float scale = parent->lossyScale().x > 0 ? parent->lossyScale().x : 1.0f;
  const engine::Vec3 at = target_->position();
  const engine::Rect area = parent->WorldRect();
  // With scale 2, the parent's left edge at 100 and the target at 500, x becomes (500 - 100) / 2 =
  // 200.
  const engine::Vec2 anchor{(at.x - area.x) / scale, (at.y - area.y) / scale};
  self->SetAnchoredPosition(anchor + offset_);
  // The finger bobs towards the target and back, easing at both ends.
  const float t = static_cast<float>(engine::Time::unscaledTime());
  // The bracket runs 0 to 1 and back. At bobSpeed 1.6 a cycle takes 0.625 s: bob is 0 at its start
  // and the full bobDistance at 0.3125 s.
  const float bob = (0.5f - 0.5f * std::cos(t * bobSpeed * 2.0f * engine::math::Pi)) * bobDistance;
  if (f) f->SetAnchoredPosition({0, pointDown_ ? -bob : bob});
  // The ring sits on the target and swells while it fades.
  if (r) {
    // At t = 2.75 the remainder is 0.55 and the phase 0.5, giving a scale of 0.9 and an alpha of
    // 0.3.
    const float phase = std::fmod(t, kRingPeriod) / kRingPeriod;
    // Cancels the offset added to the hand's own position, which brings the ring back onto the
    // target.
    r->SetAnchoredPosition(-offset_);
    r->SetLocalScale(engine::Vec3(0.5f + 0.8f * phase));
    if (auto* image = r->gameObject()->GetComponent<engine::Image>()) image->color.a = kRingAlpha * (1.0f - phase);
  }
}

}  // namespace game
