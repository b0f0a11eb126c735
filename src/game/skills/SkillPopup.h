#pragma once
// The pre-battle skill draw as the battle calls it. The draw itself comes with the skills work; until
// then showing it completes at once, so the fight goes on.
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace game {

class SkillPopup : public engine::Behaviour {
 public:
  bool IsComplete = false;
  int showCount = 0;
  // Nothing to pick yet: the draw is complete at once and nothing stays on screen.
  void Show() {
    ++showCount;
    IsComplete = true;
  }
  void FadeOut() { gameObject()->SetActive(false); }
};

}  // namespace game
