#pragma once
// The unit every hero and enemy uses: a Unit that can turn towards a point, with its projectile
// template and the opponent it is engaged with.
#include "game/battle/ProjectilePool.h"
#include "game/battle/Unit.h"

#include <cstdint>

namespace engine {
class Transform;
struct Prefab;
}  // namespace engine

namespace game {

class AI : public Unit {
 public:
  static constexpr float TurnSpeed = 30;
  engine::Handle<engine::Transform> BulletSpawnPoint;
  // Copied for each shot (ranged units only).
  const engine::Prefab* bulletTemplate = nullptr;
  // This unit's spent projectiles, reused by its next shots.
  ProjectilePool projectiles;
  engine::Handle<AI> Target;

  // The opposing side's layer mask.
  uint32_t DuelLayer() const;
  // A step of the turn towards `position` (normalised lerp, factor frame time x TurnSpeed).
  void LookAt(const engine::Vec3& position);

 protected:
  void OnAwake() override {}
};

}  // namespace game
