#pragma once
// The battle's camera shots and the switch between them.
#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

namespace game {

enum class CameraBattleType : int {
  BattleFarView = 0, Battle = 1, PlayerPickPet = 2, PlayerPickAttack = 3, EnemyPickPet = 4, EnemyPickAttack = 5,
  PlayerMeleeAttack = 6, EnemyMeleeAttack = 7, PlayerSkill = 8, EnemySkill = 9, Win = 10, Lose = 11, CollectPet = 12,
};

// One camera shot.
class BattleCamera : public engine::Behaviour {
 public:
  CameraBattleType type = CameraBattleType::BattleFarView;
  bool customFadeDuration = false;
  float FadeOutDuration = 1;
  CameraBattleType Type() const { return type; }
  bool CustomFadeDuration() const { return customFadeDuration; }
};

class BattleCameraManager : public engine::Behaviour {
 public:
  float cameraDefaulBlendDuration = 1;
  CameraBattleType battleType = CameraBattleType::BattleFarView;
  std::vector<engine::Handle<BattleCamera>> cameras;

  // Shows exactly the shots of `type`; the blend time of that shot (or the default) goes to fadeDuration.
  void ActiveCamera(CameraBattleType type, float& fadeDuration);

  void OnCreate() override;
};

}  // namespace game
