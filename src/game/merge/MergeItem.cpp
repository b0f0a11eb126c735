/*
 * Gives a model its pose on a slot and its flashes. The three pose getters read the shared tuning
 * when there is one and otherwise return the same values a new tuning struct starts with. The
 * flashes go through the highlight handle filled in OnCreate, and without a highlight nothing is
 * seen.
 */
#include "game/merge/MergeItem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/effects/HighlightEffect.h"
#include "game/merge/UIHeroItem.h"

namespace game {

float MergeItem::Scale() const { return TuningPlacePoint ? TuningPlacePoint->Scale : 0.7f; }

engine::Vec3 MergeItem::EulerAngels() const { return TuningPlacePoint ? TuningPlacePoint->EulerAngles : engine::Vec3(0, 174, 0); }

engine::Vec3 MergeItem::PlacePointOffset() const {
  return TuningPlacePoint ? TuningPlacePoint->OffsetPosition : engine::Vec3(0, -1, 0);
}

void MergeItem::OnCreate() {
  AnimationPlayer = gameObject()->GetComponentInChildren<engine::AnimationPlayer>(true);
  highlightEffect = GetComponent<engine::HighlightEffect>();
}

void MergeItem::FlashEffect() {
  engine::HighlightEffect* h = highlightEffect.Get();
  if (!h) return;
  h->SetHighlighted(false);
  h->Flash(engine::Color::White(), 25.0f, 1.0f);
}

void MergeItem::HeroAppearFlash() { StartRoutine(IE_HeroAppearFlash()); }

engine::Routine MergeItem::IE_HeroAppearFlash() {
  if (engine::HighlightEffect* h = highlightEffect.Get()) {
    h->SetHighlighted(false);
    h->Flash(engine::Color::White(), 0.5f, 1.0f);
  }
  co_await engine::Wait::Seconds(0.5);
  // The highlight is looked up again after the wait, because the model may be destroyed during
  // that half second.
  if (engine::HighlightEffect* h = highlightEffect.Get()) h->SetHighlighted(true);
}

void MergeItem::UpdateOffsetPoint() {
  if (!TuningPlacePoint) {
    engine::Log::Errorf("{}: no placement tuning to update", name());
    return;
  }
  engine::Transform* t = transform();
  TuningPlacePoint->OffsetPosition = t->localPosition();
  // The tuning has one scale for all three axes, so only x is kept: a pose scaled (0.7, 0.9, 0.7)
  // is stored as 0.7.
  TuningPlacePoint->Scale = t->localScale().x;
  TuningPlacePoint->EulerAngles = t->localEulerAngles();
  TuningPlacePoint->changed = true;
}

int MergeHeroItem::GetPower() const {
  const game::UIHeroItem* card = UIHeroItem.Get();
  return card ? card->Power : 0;
}

}  // namespace game
