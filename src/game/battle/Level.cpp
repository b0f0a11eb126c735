/*
 * Turns a list of enemy records into units standing in the scene. The list comes from LevelSystem
 * or from records the caller already has, and both ways end in BakeLevel, which creates, scales
 * and places each enemy, registers it with the UnitManager and finally sets up the cage. Cage
 * choices follow the level in the player's profile, not the level passed to LoadNewLevel. The HP
 * and damage totals are static, so all Level objects share them and each bake starts them from
 * zero.
 */
#include "game/battle/Level.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/World.h"
#include "game/battle/Cage.h"
#include "game/battle/LevelSystem.h"
#include "game/battle/Map.h"
#include "game/battle/PlacePattern.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/data/DataManager.h"
#include "game/data/Profile.h"
#include "game/foundation/KordoUtils.h"

#include <stdexcept>

namespace game::battle {

const std::vector<EnemyType>& Level::meleeEnimies() {
  static const std::vector<EnemyType> list = {EnemyType::Enemy01, EnemyType::Enemy04, EnemyType::Enemy05,
                                              EnemyType::Enemy06, EnemyType::BossMilk, EnemyType::BossCoca};
  return list;
}

const std::vector<EnemyType>& Level::rangeEnimies() {
  static const std::vector<EnemyType> list = {EnemyType::Enemy02, EnemyType::Enemy03};
  return list;
}

void Level::LoadNewLevel(int level, int enemyCount) {
  enemies = LevelSystem::GetEnemies(level, enemyCount);
  BakeLevel();
}

void Level::LoadOldLevel(std::vector<EnemyData> oldEnemies) {
  enemies = std::move(oldEnemies);
  BakeLevel();
}

void Level::BakeLevel() {
  totalEnemyHp = 0;
  totalEnemyDamage = 0;
  // Everything is checked before anything is made, so a broken wave leaves no half-made enemies.
  const std::vector<float>& sizes = DataManager::Instance()->EnemySizes;
  for (const EnemyData& e : enemies) {
    std::string path = std::string("Enemies/") + ToString(e.Type);
    if (!engine::Resources::HasPrefab(path)) throw std::runtime_error("missing enemy model " + path);
  }
  Map* map = Map::Instance();
  PlacePattern* pattern = map ? map->enemyPlacePattern.Get() : nullptr;
  units.clear();
  for (size_t i = 0; i < enemies.size(); ++i) {
    const EnemyData& e = enemies[i];
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(std::string("Enemies/") + ToString(e.Type));
    engine::GameObject* g = engine::Instantiate(*prefab);
    size_t sizeIndex = static_cast<size_t>(e.Size);
    float scale = 1;
    // A size without an entry is logged and keeps the prefab's own scale, so the wave is still
    // built.
    if (sizeIndex < sizes.size()) {
      scale = sizes[sizeIndex];
    } else {
      engine::Log::Errorf("DataManager.EnemySizes has no entry {} for an enemy of size {}", sizeIndex, static_cast<int>(e.Size));
    }
    g->transform()->SetLocalScale(g->transform()->localScale() * scale);
    // Bodies are made at their size when created: remake them at the size the enemy now has.
    if (scale != 1) engine::PhysicsWorld::Get().Refresh(g);
    engine::Log::Info("instance enemyL: " + g->name());
    Unit* unit = g->GetComponent<Unit>();
    if (!unit) {
      engine::Destroy(g);
      throw std::runtime_error(std::string("enemy model without a unit: ") + ToString(e.Type));
    }
    unit->SetupProps(e.HP, e.Damage);
    totalEnemyHp += e.HP;
    totalEnemyDamage += e.Damage;
    // The index in the wave picks the spot, so the order of enemies decides who stands where.
    // Without a map or pattern the unit stays where it was made.
    if (pattern) g->transform()->SetPosition(pattern->GetPosition(static_cast<int>(i)));
    if (UnitManager* manager = UnitManager::Instance()) manager->AddEnemy(unit);
    units.emplace_back(unit);
  }
  CheckCreateCage();
}

int Level::GetPower() const {
  int power = 0;
  // For a generated wave, HP and damage are the two parts of one power share: a share of 300 split
  // into 100 and 200 counts as 300 again.
  for (const EnemyData& e : enemies) power += e.HP + e.Damage;
  return power;
}

EnemyType Level::GetRandomEnemyType(bool isRange) {
  return foundation::KordoUtils::GetRandom(isRange ? rangeEnimies() : meleeEnimies());
}

bool Level::HaveUnlockAnimal() {
  int level = Profile::Instance()->UserData().Level;
  return level == 1 || level == 5;
}

AnimalType Level::GetUnlockAnimalType() const {
  int level = Profile::Instance()->UserData().Level;
  if (level == 1) return AnimalType::Shark;
  // Levels 2 to 5 share one animal; beyond them the member decides, which is Crab unless changed.
  if (level >= 2 && level <= 5) return AnimalType::LightingFish;
  return UnlockAnimalType;
}

void Level::CheckCreateCage() {
  int level = Profile::Instance()->UserData().Level;
  if (level > 5) return;
  const engine::Prefab* prefab = engine::Resources::LoadPrefab("Cage");
  // Unlike a missing enemy model, which throws, a missing cage is only logged and the baked wave
  // stays.
  if (!prefab) {
    engine::Log::Error("Cage: the resource \"Cage\" is missing");
    return;
  }
  Map* map = Map::Instance();
  engine::GameObject* g = engine::Instantiate(*prefab);
  if (map && map->cagePoint) g->transform()->SetPosition(map->cagePoint->position());
  if (Cage* cage = g->GetComponent<Cage>()) {
    cage->Init(GetUnlockAnimalType(), false);
    // Level 1 passes true and 1, levels 2 to 4 pass false and 5, level 5 passes true and 5: the
    // number is the present or next level at which HaveUnlockAnimal holds.
    cage->SetupInGame(HaveUnlockAnimal(), level < 2 ? 1 : 5);
  }
}

}  // namespace game::battle
