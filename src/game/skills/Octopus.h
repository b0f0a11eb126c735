#pragma once
// The octopus of the battle map: its tentacles rise out of the sea floor, strike, and sink again. The
// strike clip's ground-hit event shakes the camera and the HUD and strikes every enemy for 30-70 % of
// its maximum health (survivors are pulled towards the octopus; dead ones still show a number).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/animation/ClipTransition.h"

#include <vector>

namespace engine {
class AnimationPlayer;
class ParticleEffect;
class ImpulseSource;
}  // namespace engine

namespace game {

class Octopus : public engine::Behaviour {
 public:
  static constexpr float downHeight = 9;
  static constexpr float scale = 5;
  static constexpr const char* hitGroundEvent = "HitGround";

  engine::ClipTransition attackClip;
  std::vector<engine::Handle<engine::AnimationPlayer>> tentacles;
  engine::Handle<engine::ParticleEffect> appearFx;
  float attackHeight = -0.76f;
  engine::Handle<engine::ImpulseSource> impulseSource;
  float shakeAmount = 0.5f;
  int strikeCount = 0;

  void Attack();
  void OnHitGround();
  void Shake();
  void ResetPosition();
  void CheckHitEnemies();

  void OnCreate() override;

 private:
  engine::Routine IE_Attack();
  engine::ClipTransition leadClip;  // attackClip with the ground hit bound
};

}  // namespace game
