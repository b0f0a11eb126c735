#pragma once
// A skill button: the skill's icon and name, a price-in-coins or video sign that follows the balance,
// and a radial cool-down over the icon that runs on game time. Offered in the pick popup first (its
// select group), claimed by the first press (its info group), then each press pays and fires the skill.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/data/GameTypes.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
class GameObject;
}  // namespace engine

namespace game {

class Skill;

class UISkill : public engine::Behaviour {
 public:
  engine::Event<UISkill*> FirstSelect;
  engine::Handle<engine::Button> button;
  engine::Handle<engine::Image> coolDownImage;
  engine::Handle<engine::Image> iconImage;
  engine::Handle<engine::Text> priceText;
  engine::Handle<engine::Text> skillNameText;
  engine::Handle<engine::GameObject> coinGroup;
  engine::Handle<engine::GameObject> adsGroup;
  engine::Handle<engine::GameObject> infoGroup;
  engine::Handle<engine::GameObject> selectGroup;
  bool isCoodowning = false;
  bool isFirstSelected = false;
  bool IsAnimationing = false;

  // The loaded skill, looked up in the battle's SkillManager (null before LoadSkill).
  Skill* skill() const;
  void LoadSkill(const Skill& s);
  // The localised name of a kind: "lava_rain", "freeze", "health" or "octopus".
  static std::string GetName(SkillType type);
  void CheckCanUseCoin();
  void ActiveInfoGroup();
  void OnButtonClicked();
  void ActiveSkill(SkillActiveBy skillActiveBy);
  bool IsClaimed() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine IE_CoolDown();
  std::optional<SkillType> skillType;
};

}  // namespace game
