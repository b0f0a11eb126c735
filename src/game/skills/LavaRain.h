#pragma once
// The lava rain of the battle map: one burning drop from each drop point in turn, a tenth of a second
// apart, falling along `direction`. A drop that touches an enemy deals its damage in full (no owner, so
// no defence or bonus); one that touches the ground is spent; every touch shakes the camera and the HUD.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/battle/ProjectilePool.h"

#include <vector>

namespace engine {
struct Prefab;
class ImpulseSource;
class Transform;
}  // namespace engine

namespace game {

class IBullet;

class LavaRain : public engine::Behaviour {
 public:
  const engine::Prefab* bulletTemplate = nullptr;
  engine::Vec3 direction{0, -1, 0};
  bool showGizmos = false;
  engine::Handle<engine::ImpulseSource> impulseSource;
  float shakeAmount = 0.5f;
  // How fast a drop falls, and how far from its point it may start.
  float dropSpeed = 35;
  float scatterRadius = 2;

  void Rain();
  void RainShake(IBullet* bullet);
  // The drop points: the children the object had when created, in child order.
  const std::vector<engine::Handle<engine::Transform>>& DropPoints() const { return dropPoints; }
  int shakeCount = 0;

  void OnCreate() override;

 private:
  engine::Routine IE_Rain();
  std::vector<engine::Handle<engine::Transform>> dropPoints;
  // Spent drops are fired again: a second rain makes no new objects.
  ProjectilePool drops;
};

}  // namespace game
