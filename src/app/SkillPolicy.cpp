/*
 * Plays the battle's skill buttons one frame at a time, working only from the state the live UI
 * shows. SkillPlayer::Frame first updates its cool-down count, then deals with the opening pick,
 * and only under Auto goes on to a showing video or to the claimed skills. Each stage returns
 * early, so a frame spent on one never reaches the next. The count compares this frame with the
 * last one, so Frame has to run every frame to catch each cool-down.
 */
#include "app/SkillPolicy.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ads/Ads.h"
#include "game/battle/Gameplay.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillPopup.h"
#include "game/skills/UISkill.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/LocalAdServer.h"

namespace app {

std::optional<SkillPolicy> ParseSkillPolicy(std::string_view word) {
  if (word == "none") return SkillPolicy::None;
  if (word == "auto") return SkillPolicy::Auto;
  return std::nullopt;
}

namespace {
// While ads are not initialised this answers true without asking the mediation, so a skill short
// of coins is still pressed.
bool VideoReady() {
  if (!game::Ads::HasInstance()) return false;
  game::Ads* ads = game::Ads::Instance();
  return !ads->initedAds || platform::AdServices::Mediation().IsRewardedAdReady(ads->rewardAdUnitID);
}
}  // namespace

void SkillPlayer::Frame() {
  game::GameplayUI* ui = game::GameplayUI::Instance();
  game::SkillPopup* popup = ui ? ui->SkillPopup.Get() : nullptr;
  if (!popup || !popup->gameObject()->activeInHierarchy()) return;
  game::UISkill* buttons[2] = {popup->skill1Button.Get(), popup->skill2Button.Get()};
  // Counts only the change from not cooling to cooling: off, on, on, off, on over five frames adds
  // 2. A missing button reads as not cooling.
  for (int i = 0; i < 2; ++i) {
    const bool now = buttons[i] && buttons[i]->isCoodowning;
    if (now && !cooling[i]) ++fired;
    cooling[i] = now;
  }
  if (!popup->isPicked) {
    // The offer is open once the rolls have stopped: the first skill, free.
    if (!popup->isShowing && buttons[0] && buttons[0]->button) buttons[0]->button->Press();
    return;
  }
  if (policy != SkillPolicy::Auto) return;
  // A video asked for is watched to its end, so it pays.
  if (platform::LocalAdServer& server = platform::LocalAdServer::Get(); server.IsFullScreenShowing()) {
    server.WatchFullScreenAd();
    return;
  }
  game::Gameplay* gameplay = game::Gameplay::Instance();
  if (!gameplay || gameplay->CurrentState() != game::GameplayStateKey::Playing) return;
  for (game::UISkill* b : buttons) {
    if (!b || !b->gameObject()->activeInHierarchy() || !b->IsClaimed() || b->isCoodowning || b->IsAnimationing) continue;
    game::Skill* skill = b->skill();
    if (!skill || (!skill->IsEnoughCoin() && !VideoReady())) continue;
    if (engine::Button* button = b->button.Get()) button->Press();
  }
}

void PlaySkills(SkillPolicy policy) {
  static SkillPlayer autoPlayer(SkillPolicy::Auto), nonePlayer(SkillPolicy::None);
  (policy == SkillPolicy::Auto ? autoPlayer : nonePlayer).Frame();
}

}  // namespace app
