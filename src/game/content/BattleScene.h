#pragma once
// The battle scene "FightingGame", built in code, and the prefabs it uses.
#include "engine/GameObject.h"

#include <array>

namespace content {

struct BattleSceneOptions {
  float fieldSize = 40;  // side of the square ground (benchmarks of big battles widen it)
};

// The level at which each slot of the battle's row opens by itself, in row order (the first two are
// always open; the others open earlier for a rewarded video).
inline constexpr std::array<int, 6> kSlotUnlockLevels = {1, 1, 3, 5, 8, 12};

// How many slots a player of `level` has without watching a video.
constexpr int SlotsOpenAt(int level) {
  int open = 0;
  for (int unlock : kSlotUnlockLevels) open += level >= unlock ? 1 : 0;
  return open;
}

// Registers the scene "FightingGame" (build index 2) and every battle prefab: heroes, enemies,
// projectiles, "Cage", "debugDamageHp", the hero card and the effects.
void RegisterBattleContent();
// Builds the scene's objects into the active scene (the scene's builder).
void BuildBattleScene(const BattleSceneOptions& options = {});

}  // namespace content
