#pragma once
// The battle side of a unit model, shared by heroes and enemies: the AI unit, collider, rigid body,
// navigation agent, health bar, animation driver with its clips, ragdoll and behaviour tree; and the
// projectile templates "Bullets/Bullet" and "Bullets/Missile".
#include "engine/GameObject.h"
#include "game/data/GameTypes.h"

#include <string>

namespace game {
class AI;
}

namespace content {

struct BattleUnitOptions {
  game::Team team = game::Team::Enemy;
  bool ranged = false;
  std::string bulletPrefab = "Bullets/Bullet";  // ranged units only
  float chaseRadius = 60;                       // reaches across the whole field
  float meleeAttackRadius = 1.6f;
  float rangedAttackRadius = 8;
  float speed = 3.5f;
};

// Adds the battle components to `root`. The look goes under the returned "Model" child, which carries the
// animation player: build it as a "model" object with the joints the unit clips animate.
game::AI* BuildBattleUnit(engine::GameObject& root, const BattleUnitOptions& options, engine::GameObject*& model);

// The body of a projectile: on the bullet layer, a rigid body without gravity and a trigger sphere.
void ProjectileBody(engine::GameObject& root, float radius);

// "Heros/BaseHero" and "Heros/<dedicated>" (hero models by the hero-model builder, plus the battle parts).
void RegisterBattleHeroPrefabs();
// "Bullets/Bullet", "Bullets/Missile", "Verrin/Missile", "Verrin/Target".
void RegisterProjectilePrefabs();

}  // namespace content
