#pragma once
// The two tab states of the merge screen. Each listens to its own machine and, when that machine has
// swallowed its models, turns them into a new hero record and hands it to the screen.
#include "engine/Object.h"
#include "game/data/GameTypes.h"
#include "game/foundation/KordoStateBehaviour.h"

namespace game {

class MergeMachine;
class MergeSceneUI;

using MergeStateBehaviour = foundation::KordoStateBehaviour<MergeState, MergeSceneUI>;

// Three animals become a Common hero.
class MergeAnimalTab : public MergeStateBehaviour {
 public:
  engine::Handle<MergeMachine> machine;
  MergeState KEY() const override { return MergeState::MergeAnimalTab; }
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnMergeComplete();
  engine::Handle<MergeMachine> listened;
};

// Three heroes of one rank become a hero of the next rank.
class MergeHeroTab : public MergeStateBehaviour {
 public:
  engine::Handle<MergeMachine> machine;
  MergeState KEY() const override { return MergeState::MergeHeroTab; }
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnMergeComplete();
  engine::Handle<MergeMachine> listened;
};

}  // namespace game
