/*
 * Runs one skill button from offer to use. LoadSkill stores the kind and fills in the icon and
 * texts; the first press only raises FirstSelect, and ActiveInfoGroup later turns the button into
 * a claimed one. From then on a press takes coins or plays a video, and both ways meet in
 * ActiveSkill, which fires the skill and starts the cool-down. IsAnimationing, isFirstSelected and
 * isCoodowning decide what a press may do.
 */
#include "game/skills/UISkill.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "game/foundation/ResourceSingleton.h"
#include "game/skills/Skill.h"
#include "game/skills/SkillManager.h"

#include <algorithm>

namespace game {

void UISkill::OnCreate() {
  if (engine::Button* b = button.Get()) b->onClick.Add(this, [this] { OnButtonClicked(); });
  if (engine::GameObject* g = infoGroup.Get()) g->SetActive(false);
  if (engine::GameObject* g = selectGroup.Get()) g->SetActive(true);
}

void UISkill::OnEnable() {
  // Registered under this button as owner, the key OnDisable removes it by, so a disabled button
  // no longer follows the balance.
  Profile::OnCoinChanged.Add(this, [this] { CheckCanUseCoin(); });
}

void UISkill::OnDisable() { Profile::OnCoinChanged.Remove(this); }

// The pointer is looked up on each call rather than kept. It is null without a manager, before a
// kind is loaded, or when the manager has no skill of that kind, so callers check it.
Skill* UISkill::skill() const {
  SkillManager* manager = SkillManager::Instance();
  if (!manager || !skillType) return nullptr;
  auto it = manager->SkillDic.find(*skillType);
  return it == manager->SkillDic.end() ? nullptr : it->second;
}

void UISkill::LoadSkill(const Skill& s) {
  skillType = s.Type;
  if (engine::Image* cool = coolDownImage.Get()) {
    cool->fillAmount = 0;
  }
  if (engine::Image* icon = iconImage.Get()) {
    icon->sprite = s.Icon;
    icon->color = s.IconColor;
  }
  if (engine::Text* t = priceText.Get()) t->SetText(std::to_string(s.Price));
  if (engine::Text* t = skillNameText.Get()) t->SetText(GetName(s.Type));
}

// The switch has no default: a kind added without a case here ends at the throw.
std::string UISkill::GetName(SkillType type) {
  switch (type) {
    case SkillType::LavaRain: return engine::Localization::Get("lava_rain");
    case SkillType::Freeze: return engine::Localization::Get("freeze");
    case SkillType::Health: return engine::Localization::Get("health");
    case SkillType::Octopus: return engine::Localization::Get("octopus");
  }
  throw foundation::ResourceError("not found Script tearm for : " + std::to_string(static_cast<int>(type)));
}

// A balance equal to the price is enough: 50 coins for a price of 50 show the coin sign. With no
// skill to look up, the video sign shows.
void UISkill::CheckCanUseCoin() {
  Skill* s = skill();
  const bool coins = s && Profile::Instance()->CoinAmount() >= s->Price;
  if (engine::GameObject* g = coinGroup.Get()) g->SetActive(coins);
  if (engine::GameObject* g = adsGroup.Get()) g->SetActive(!coins);
}

void UISkill::ActiveInfoGroup() {
  if (engine::GameObject* g = infoGroup.Get()) g->SetActive(true);
  if (engine::GameObject* g = selectGroup.Get()) g->SetActive(false);
}

// The claim has no flag of its own; it is read from the info group being active, so hiding that
// group makes the button unclaimed again.
bool UISkill::IsClaimed() const {
  engine::GameObject* g = infoGroup.Get();
  return g && g->activeSelf();
}

void UISkill::OnButtonClicked() {
  if (IsAnimationing) return;
  if (!isFirstSelected) {
    // Set before the event goes out, so a listener already sees the button as selected. This press
    // costs nothing.
    isFirstSelected = true;
    FirstSelect.Raise(this);
    return;
  }
  Skill* s = skill();
  // Presses between the first one and ActiveInfoGroup end here, as do presses during a cool-down.
  if (!IsClaimed() || !s || isCoodowning) return;
  if (s->IsEnoughCoin()) {
    Profile* profile = Profile::Instance();
    profile->SetCoinAmount(profile->CoinAmount() - s->Price);
    profile->RequestSave();  // the coins are spent for good, even if the battle is left
    ActiveSkill(SkillActiveBy::Gold);
  } else {
    Analytic::Instance()->ClickVideoSkill(s->name);
    engine::Handle<UISkill> self(this);
    Ads::Instance()->ShowVideoReward(
        [self] {
          // The battle may have ended, or the button gone, while the video played.
          if (UISkill* b = self.Get(); b && b->IsLive() && !b->isCoodowning) b->ActiveSkill(SkillActiveBy::Reward_Video);
        },
        "video_skill");
  }
}

void UISkill::ActiveSkill(SkillActiveBy skillActiveBy) {
  Skill* s = skill();
  if (!s) return;
  s->Active();
  StartRoutine(IE_CoolDown());
  Analytic::Instance()->Skill(s->Type, skillActiveBy);
}

// The overlay shows the share of time left: with a cool-down of 10 and 2.5 seconds gone, 7.5 / 10
// fills it to 0.75. The image handle is resolved again after each wait, since the image may go
// away between frames.
engine::Routine UISkill::IE_CoolDown() {
  const float coolDown = static_cast<float>(skill() ? skill()->CoolDown : 0);
  isCoodowning = true;
  if (engine::Image* cool = coolDownImage.Get()) cool->fillAmount = 1;
  float remaining = coolDown;
  const double start = engine::Time::realtimeSinceStartup();
  while (remaining > 0) {
    co_await engine::Wait::NextFrame();
    remaining = std::max(0.0f, remaining - engine::Time::deltaTime());
    if (engine::Image* cool = coolDownImage.Get()) cool->fillAmount = coolDown > 0 ? remaining / coolDown : 0;
  }
  engine::Log::Info("col: " + std::to_string(static_cast<int>(coolDown)));
  engine::Log::Info("cool down time: " + std::to_string(engine::Time::realtimeSinceStartup() - start));
  isCoodowning = false;
  CheckCanUseCoin();
}

}  // namespace game
