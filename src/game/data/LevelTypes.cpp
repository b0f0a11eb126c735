/*
 * Converts waves of enemies to and from JSON, and rows of the level table to enemies. WaveToJson
 * stores the enums as their numbers, and WaveFromJson checks those numbers before casting them
 * back, throwing at the first bad enemy, so the caller gets a whole wave or none.
 */
#include "game/data/LevelTypes.h"

#include <limits>
#include <stdexcept>
#include <string>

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

namespace {
// A member that must be a whole number from lo to hi; a value beyond the int range would wrap silently.
int WholeIn(const engine::Json& enemy, const char* member, long long lo, long long hi) {
  const engine::Json& v = enemy.at(member);
  // The unsigned comparison comes first because get<long long> would turn 18446744073709551615
  // into -1, which the limits of HP and Damage allow. The cast of hi relies on hi not being
  // negative.
  bool whole = v.is_number_integer() && !(v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi));
  if (!whole || v.get<long long>() < lo || v.get<long long>() > hi)
    throw std::invalid_argument(std::string("enemy ") + member + " " + v.dump() + " is out of range");
  return static_cast<int>(v.get<long long>());
}
}  // namespace

std::vector<EnemyData> WaveFromJson(const engine::Json& json) {
  if (!json.is_array()) throw std::invalid_argument("a wave must be a list of enemies");
  std::vector<EnemyData> out;
  for (const auto& j : json) {
    EnemyData e;
    // The limits are the first and last values of EnemySize and EnemyType. A new enumerator needs
    // its limit raised here, or saved waves that use it are refused.
    int size = WholeIn(j, "Size", 0, 2);
    int type = WholeIn(j, "Type", 0, 7);
    e.Size = static_cast<EnemySize>(size);
    e.HP = WholeIn(j, "HP", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    e.Damage = WholeIn(j, "Damage", std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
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
  // Sizes count from 1 in the table and from 0 in the enum: 3 becomes 2, Big. GetLevelDatas has
  // already checked the range 1 to 3.
  e.Size = static_cast<EnemySize>(size - 1);
  e.Type = EnemyType::Enemy01;
  return e;
}

}  // namespace game
