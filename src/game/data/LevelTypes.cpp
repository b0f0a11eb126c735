#include "game/data/LevelTypes.h"

#include <stdexcept>

namespace game {

const char* ToString(EnemyType type) {
  switch (type) {
    case EnemyType::Enemy01: return "Enemy01";
    case EnemyType::Enemy02: return "Enemy02";
    case EnemyType::Enemy03: return "Enemy03";
    case EnemyType::Enemy04: return "Enemy04";
    case EnemyType::Enemy05: return "Enemy05";
    case EnemyType::Enemy06: return "Enemy06";
    case EnemyType::BossMilk: return "BossMilk";
    case EnemyType::BossCoca: return "BossCoca";
  }
  return "?";
}

engine::Json WaveToJson(const std::vector<EnemyData>& enemies) {
  engine::Json out = engine::Json::array();
  for (const EnemyData& e : enemies) {
    engine::Json j = engine::Json::object();
    j["Size"] = static_cast<int>(e.Size);
    j["HP"] = e.HP;
    j["Damage"] = e.Damage;
    j["Range"] = e.Range;
    j["Type"] = static_cast<int>(e.Type);
    out.push_back(std::move(j));
  }
  return out;
}

std::vector<EnemyData> WaveFromJson(const engine::Json& json) {
  if (!json.is_array()) throw std::invalid_argument("a wave must be a list of enemies");
  std::vector<EnemyData> out;
  for (const auto& j : json) {
    EnemyData e;
    int size = j.at("Size").get<int>();
    int type = j.at("Type").get<int>();
    if (size < 0 || size > 2) throw std::invalid_argument("enemy size out of range");
    if (type < 0 || type > 7) throw std::invalid_argument("enemy type out of range");
    e.Size = static_cast<EnemySize>(size);
    e.HP = j.at("HP").get<int>();
    e.Damage = j.at("Damage").get<int>();
    e.Range = j.at("Range").get<bool>();
    e.Type = static_cast<EnemyType>(type);
    out.push_back(e);
  }
  return out;
}

EnemyData LevelData::ToEnemyData() const {
  EnemyData e;
  e.Damage = atk;
  e.Range = type_attack > 1;
  e.HP = hp;
  e.Size = static_cast<EnemySize>(size - 1);
  e.Type = EnemyType::Enemy01;
  return e;
}

}  // namespace game
