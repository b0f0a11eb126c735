/*
 * Gives each battle state its key and the scene objects it changes. Menu and Playing leave
 * CanExitState as inherited, while Win and Lose return false from it to mark themselves as end
 * states.
 */
#pragma once
// The four states of a battle: preparation, the fight, victory and defeat. Each does its entering work
// when enabled (the state machine enables the current state only).
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/data/GameTypes.h"
#include "game/foundation/KordoStateBehaviour.h"

namespace engine {
class GameObject;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

class Gameplay;

using GameplayState = foundation::KordoStateBehaviour<GameplayStateKey, Gameplay>;

class GameplayMenu : public GameplayState {
 public:
  engine::Handle<engine::GameObject> playerViewCamera;
  engine::Handle<engine::GameObject> battleCamera;
  // Shown for the first 1.5 seconds of the intro, then hidden.
  engine::Handle<engine::GameObject> recuseCamera;
  engine::Handle<engine::GameObject> heroUIGroup;
  GameplayStateKey KEY() const override { return GameplayStateKey::Menu; }
  void OnCreate() override;
  void OnEnable() override;

 private:
  engine::Routine IE_Intro();
};

class GameplayPlaying : public GameplayState {
 public:
  engine::Handle<engine::GameObject> battleCamera;
  GameplayStateKey KEY() const override { return GameplayStateKey::Playing; }
  void OnEnable() override;
};

class GameplayWin : public GameplayState {
 public:
  // Held as a VirtualCamera rather than a GameObject because the win zoom changes its fieldOfView.
  engine::Handle<engine::VirtualCamera> battleCamera;
  // Subtracted from the field of view over zoomDuration seconds.
  float zoomAmount = 5;
  float zoomDuration = 1;
  // Seconds until the win popup is shown, counted from entering the state, so it runs alongside
  // the zoom.
  float popuWinShowDelay = 5;
  engine::Handle<engine::Transform> battleLookPoint;
  GameplayStateKey KEY() const override { return GameplayStateKey::Win; }
  bool CanExitState() const override { return false; }
  void OnEnable() override;
};

class GameplayLose : public GameplayState {
 public:
  GameplayStateKey KEY() const override { return GameplayStateKey::Lose; }
  bool CanExitState() const override { return false; }
  void OnEnable() override;
};

}  // namespace game
