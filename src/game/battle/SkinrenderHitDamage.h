#pragma once
// The hit flash of a unit's body: the highlight effect on its own object.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/effects/HighlightEffect.h"

namespace game {

class SkinrenderHitDamage : public engine::Behaviour {
 public:
  engine::Handle<engine::HighlightEffect> highlightEffect;
  int hitCount = 0;
  void OnCreate() override { highlightEffect = GetComponent<engine::HighlightEffect>(); }
  void Hit() {
    ++hitCount;
    if (engine::HighlightEffect* h = highlightEffect.Get()) h->Flash();
  }
};

}  // namespace game
