#pragma once
// The wave of one battle: its enemy records, the enemy units it creates in the scene and the cage of
// the animal to be freed. (The plain record of the downloadable level table is game::Level.)
#include "game/data/GameTypes.h"
#include "engine/Object.h"
#include "game/data/LevelTypes.h"

#include <vector>

namespace game {
class Unit;
}

namespace game::battle {

class Level {
 public:
  std::vector<EnemyData> enemies;
  AnimalType UnlockAnimalType = AnimalType::Crab;

  static const std::vector<EnemyType>& meleeEnimies();
  static const std::vector<EnemyType>& rangeEnimies();
  static inline int totalEnemyHp = 0;
  static inline int totalEnemyDamage = 0;

  void LoadNewLevel(int level, int enemyCount);
  void LoadOldLevel(std::vector<EnemyData> oldEnemies);
  // Creates the enemy units of `enemies`; throws std::runtime_error when a model is missing.
  void BakeLevel();
  int GetPower() const;
  static EnemyType GetRandomEnemyType(bool isRange);
  static bool HaveUnlockAnimal();
  AnimalType GetUnlockAnimalType() const;
  void CheckCreateCage();

  // The units made by the last bake, in wave order.
  std::vector<engine::Handle<Unit>> units;
};

}  // namespace game::battle
