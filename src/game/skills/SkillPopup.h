#pragma once
// The pre-battle skill pick (from level 3 on): both buttons roll through skill icons like a slot machine
// and stop on two different skills; a tap claims one for free, the video button claims both. Claimed
// buttons fly to their places on the battle screen and become the battle's skill buttons; the shade
// fades and the fight may start (IsComplete).
#include "engine/AnimationCurve.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "game/data/GameTypes.h"
#include "game/rewards/Popup.h"

#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Skill;
class UISkill;

class SkillPopup : public Popup {
 public:
  engine::Handle<UISkill> skill1Button;
  engine::Handle<UISkill> skill2Button;
  engine::Handle<engine::RectTransform> skill1placedTransform;
  engine::Handle<engine::RectTransform> skill2placedTransform;
  engine::Handle<engine::RectTransform> placedOneTransform;
  engine::Handle<engine::Button> pickAllSkillButton;
  engine::Handle<engine::Text> titleText;
  // The shade and panel behind the offer; it fades away once a claim is made.
  engine::Handle<engine::CanvasGroup> background;
  engine::AnimationCurve moveCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float moveDuration = 0.3f;
  std::vector<SkillType> skills;
  float originScale = 1;
  bool isPicked = false;
  bool isShowing = false;
  int showCount = 0;

  bool IsComplete() const { return complete; }
  Popup* Show() override;
  void FadeOut();
  void FadeBackground();
  // `number` kinds drawn with repetition from the registered ones, then `pickedType`.
  std::vector<SkillType> GetRadomSkills(SkillType pickedType, int number) const;
  void TestShow() { Show(); }

  void OnCreate() override;

 protected:
  void Init() override;

 private:
  void OnFistSkillSelect(UISkill* firstSkillSelect);
  void OnPickAllButtonClicked();
  void AdsWatched();
  engine::Routine IE_Show();
  engine::Routine IE_Roll(SkillType pickedType, int number, engine::Handle<UISkill> button, bool* done);
  engine::Routine IE_ClaimOne(engine::Handle<UISkill> picked);
  engine::Routine IE_ClaimAll();
  engine::TweenHandle MoveOne(UISkill* skillButton, engine::RectTransform* placePoint);
  void Claimed();
  bool complete = false;
  bool roll1Done = false, roll2Done = false;
};

}  // namespace game
