#pragma once
// The battle scene "FightingGame", built in code, and the prefabs it uses.
#include "engine/GameObject.h"

namespace content {

struct BattleSceneOptions {
  float fieldSize = 40;  // side of the square ground (benchmarks of big battles widen it)
};

// Registers the scene "FightingGame" (build index 2) and every battle prefab: heroes, enemies,
// projectiles, "Cage", "debugDamageHp", the hero card and the effects.
void RegisterBattleContent();
// Builds the scene's objects into the active scene (the scene's builder).
void BuildBattleScene(const BattleSceneOptions& options = {});

}  // namespace content
