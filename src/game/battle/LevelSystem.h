#pragma once
// Generates a battle's wave from the power of the player's strongest heroes.
#include "game/data/LevelTypes.h"

#include <vector>

namespace game {

class LevelSystem {
 public:
  static constexpr int MAX_HERO = 6;
  static constexpr int RANDOM_POWER_INTERACTION_MAX = 20;

  // `level` is the player's level, `slotEnemyCount` the number of unlocked hero slots.
  static std::vector<EnemyData> GetEnemies(int level, int slotEnemyCount);
  // `enemyNumber` shares that sum to `totalPower`, each inside the band [0.8 A, 1.4 A] around the
  // average A when a draw lands there within 20 attempts; otherwise the even split.
  static std::vector<int> GetPowerForEveryEnemy(int totalPower, int enemyNumber);
};

}  // namespace game
