#include "app/SkillPolicy.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/battle/Gameplay.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/skills/SkillPopup.h"
#include "game/skills/UISkill.h"

namespace app {

std::optional<SkillPolicy> ParseSkillPolicy(std::string_view word) {
  if (word == "none") return SkillPolicy::None;
  if (word == "auto") return SkillPolicy::Auto;
  return std::nullopt;
}

int PlaySkills(SkillPolicy policy) {
  game::GameplayUI* ui = game::GameplayUI::Instance();
  game::SkillPopup* popup = ui ? ui->SkillPopup.Get() : nullptr;
  if (!popup || !popup->gameObject()->activeInHierarchy()) return 0;
  game::UISkill* first = popup->skill1Button.Get();
  if (!popup->isPicked) {
    // The offer is open once the rolls have stopped.
    if (!popup->isShowing && first && first->button) first->button->Press();
    return 0;
  }
  game::Gameplay* gameplay = game::Gameplay::Instance();
  if (policy != SkillPolicy::Auto || !gameplay || gameplay->CurrentState() != game::GameplayStateKey::Playing) return 0;
  int fired = 0;
  for (game::UISkill* b : {first, popup->skill2Button.Get()}) {
    if (!b || !b->gameObject()->activeInHierarchy() || !b->IsClaimed() || b->isCoodowning || b->IsAnimationing) continue;
    if (engine::Button* button = b->button.Get()) button->Press();
    if (b->isCoodowning) ++fired;  // paid, by coins or a watched video
  }
  return fired;
}

}  // namespace app
