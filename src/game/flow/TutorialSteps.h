#pragma once
// The steps of the four tutorial sequences. Each points the hand at one control and watches for its use.
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/flow/Tutorial.h"

#include <vector>

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class Hero;
class MergeMachine;
class UIAnimalItem;
class UIHeroItem;

// Where the hand stands from the control it points at, in canvas units.
struct HandPlacement {
  engine::Vec2 offset{0, -200};
  bool pointDown = false;
};

// Three animals into the machine, the hand on the card to tap next.
class StepPick3Animals : public TutorialStep {
 public:
  engine::Handle<UIAnimalItem> animal1, animal2, animal3;
  // One entry per animal sent, less those that came back.
  std::vector<engine::Handle<UIAnimalItem>> picked;
  HandPlacement placement;

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;
  void OnDestroy() override;
  // The card the hand points at next, or none (the hand then stays where it is).
  UIAnimalItem* NextItem() const;

 private:
  void Listen(bool on);
  void PlaceHand();
};

// MERGE, once it shows.
class StepClickMergeButton : public TutorialStep {
 public:
  bool mergeClicked = false;
  HandPlacement placement;

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;
  void OnDestroy() override;
};

// The HEROES tab.
class StepClickTabHero : public TutorialStep {
 public:
  engine::Handle<engine::Button> tabHeroButton;
  bool clicked = false;
  HandPlacement placement;

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;
  void OnDestroy() override;
};

// Three heroes into the hero machine; PLAY is hidden meanwhile.
class StepPick3Heros : public TutorialStep {
 public:
  engine::Handle<MergeMachine> heroMachine;
  HandPlacement placement;

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;
  // The hero card the hand points at, or none.
  UIHeroItem* NextItem() const;

 private:
  void PlaceHand();
};

// PLAY on the new hero's screen.
class StepClickPlay : public TutorialStep {
 public:
  bool clicked = false;
  HandPlacement placement;

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;
  void OnDestroy() override;
};

// A hero placed from the battle's preparation cards.
class StepBattlePickHero : public TutorialStep {
 public:
  bool picked = false;
  HandPlacement placement{{80, -200}, false};

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;
  void OnDestroy() override;
};

// FIGHT; undone when the heroes are picked again.
class StepBattleClickFight : public TutorialStep {
 public:
  HandPlacement placement;
  // Where the hand waits on a card while FIGHT is not offered yet (more heroes to place).
  HandPlacement cardPlacement{{80, -200}, false};

  void OnStart() override;
  TutorialStepResult OnStepUpdate() override;
  void OnEnd() override;

 private:
  void PlaceHand();
};

}  // namespace game
