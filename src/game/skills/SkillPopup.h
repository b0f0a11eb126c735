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
  void Show() {
    ++showCount;
    gameObject()->SetActive(true);
    IsComplete = true;
  }
  void FadeOut() {}
};

}  // namespace game
