/*
 * Reads the battle's numbers from JSON, checks the lists that the getters depend on, and turns
 * whole percentages into factors. The getters index and search those lists without checks of their
 * own, so Load must have succeeded first. GetPowerRate and GetATkHpRate draw a new random number
 * on each call, so a caller that needs one steady value must keep the result.
 */
#include "game/data/BattleConfig.h"

#include "engine/Random.h"
#include "game/data/ConfigJson.h"

namespace game {
namespace {
using config::Where;

// A band without a level counts as level 1. Equal min and max are accepted and give a fixed rate.
LevelPower ReadBand(const engine::JsonValue& j, const Where& w) {
  LevelPower p;
  p.level = config::IntOr(j, w, "level", 1);
  p.min = config::Int(j, w, "min");
  p.max = config::Int(j, w, "max");
  if (p.min > p.max) config::Fail(w, "has min above max");
  return p;
}
}  // namespace

// The cast comes before the division, so 85 becomes 0.85 instead of being cut to 0.
float MeleeRangeSetting::GetRate() const { return static_cast<float>(engine::Random::Range(min, max)) / 100.0f; }

void BattleConfig::Load(const engine::JsonValue& json) {
  const Where root{"BattleConfig", ""};
  Level1Power = ReadBand(config::Member(json, root, "Level1Power"), root.At("Level1Power"));

  // Each list is emptied before it is filled, or a second load would append to the first.
  levelPowers.clear();
  const engine::JsonValue& bands = config::Array(json, root, "levelPowers");
  for (size_t i = 0; i < bands.Size(); ++i) levelPowers.push_back(ReadBand(bands[i], root.At("levelPowers").At(i)));
  // Every level from 2 on needs a band at or below it.
  bool covers2 = false;
  for (auto& b : levelPowers) covers2 |= b.level <= 2;
  if (!covers2) config::Fail(root.At("levelPowers"), "has no power band at or below level 2");

  meleeRangeConfig.clear();
  const engine::JsonValue& mr = config::Array(json, root, "meleeRangeConfig");
  for (size_t i = 0; i < mr.Size(); ++i) {
    Where w = root.At("meleeRangeConfig").At(i);
    MeleeRangeSetting s;
    s.isMelee = config::Bool(mr[i], w, "isMelee");
    s.min = config::Int(mr[i], w, "min");
    s.max = config::Int(mr[i], w, "max");
    s.randomRate = config::Int(mr[i], w, "randomRate");
    meleeRangeConfig.push_back(s);
  }
  // The getters pick entry 0 for melee and entry 1 for ranged by position, so both the count and
  // the order are enforced here.
  if (meleeRangeConfig.size() < 2) config::Fail(root.At("meleeRangeConfig"), "needs a melee entry and a ranged entry");
  if (!meleeRangeConfig[0].isMelee) config::Fail(root.At("meleeRangeConfig").At(0), "must be the melee setting");
  if (meleeRangeConfig[1].isMelee) config::Fail(root.At("meleeRangeConfig").At(1), "must be the ranged setting");

  EnemyDamageColor = config::ColorOr(json, root, "EnemyDamageColor", {1, 0, 0, 1});
  RainSkillDamageColor = config::ColorOr(json, root, "RainSkillDamageColor", {1, 0, 0, 1});
  TentaclesSkillDamageColor = config::ColorOr(json, root, "TentaclesSkillDamageColor", {1, 0, 0, 1});
  DamageScaleMaster = config::FloatOr(json, root, "DamageScaleMaster", 1.0f);

  // Resetting first means that a file without this section gets the struct's defaults, not values
  // left from an earlier load.
  newBattleConfig = NewBattleConfig{};
  if (const engine::JsonValue* nb = config::Optional(json, "newBattleConfig")) {
    Where w = root.At("newBattleConfig");
    newBattleConfig.Factory = config::FloatOr(*nb, w, "Factory", 0.5f);
    newBattleConfig.MeleeDef = config::FloatOr(*nb, w, "MeleeDef", 50);
    newBattleConfig.RangeDef = config::FloatOr(*nb, w, "RangeDef", 20);
    newBattleConfig.Bonus = config::FloatOr(*nb, w, "Bonus", 0.1f);
  }
}

// Level 1 uses its own band. For other levels the last listed band whose level is not above the
// given one wins, so the list must be in ascending order: with bands at 2, 5 and 10, level 7 takes
// the band at 5. A drawn 20 gives 0.2 + 1 = 1.2.
float BattleConfig::GetPowerRate(int level) const {
  const LevelPower* band = &Level1Power;
  if (level != 1) {
    for (const LevelPower& b : levelPowers)
      if (b.level <= level) band = &b;
  }
  return static_cast<float>(engine::Random::Range(band->min, band->max)) / 100.0f + 1.0f;
}

float BattleConfig::GetRangeRate() const { return static_cast<float>(meleeRangeConfig[1].randomRate) / 100.0f; }

float BattleConfig::GetATkHpRate(bool isRange) const { return meleeRangeConfig[isRange ? 1 : 0].GetRate(); }

}  // namespace game
