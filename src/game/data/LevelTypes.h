#pragma once
// Waves as data: one enemy of a wave, the wave, and a row of the comma-separated level table.
#include "engine/Json.h"

#include <vector>

namespace game {

enum class EnemyType : int { Enemy01 = 0, Enemy02 = 1, Enemy03 = 2, Enemy04 = 3, Enemy05 = 4, Enemy06 = 5, BossMilk = 6, BossCoca = 7 };
enum class EnemySize : int { Small = 0, Large = 1, Big = 2 };

const char* ToString(EnemyType type);

struct EnemyData {
  EnemySize Size = EnemySize::Small;
  int HP = 0;
  int Damage = 0;
  bool Range = false;
  EnemyType Type = EnemyType::Enemy01;
  bool operator==(const EnemyData&) const = default;
};

// The saved form of a wave: [{"Size":0,"HP":..,"Damage":..,"Range":false,"Type":0}, ...].
engine::Json WaveToJson(const std::vector<EnemyData>& enemies);
// Throws engine::JsonError or std::invalid_argument on a malformed wave.
std::vector<EnemyData> WaveFromJson(const engine::Json& json);

// A level of the downloadable level table (only the web level table fills these).
struct Level {
  std::vector<EnemyData> enemies;
};

struct LevelData {
  int level = 0, size = 0, type_attack = 0, atk = 0, hp = 0;
  float attack_rate = 0;
  LevelData() = default;
  LevelData(int level_, int size_, int typeAttack, int atk_, int hp_)
      : level(level_), size(size_), type_attack(typeAttack), atk(atk_), hp(hp_) {}
  int power() const { return atk + hp; }
  EnemyData ToEnemyData() const;
};

}  // namespace game
