#pragma once
// The battle's tunable numbers: how much stronger than the heroes a wave is, how often small enemies
// are ranged, how an enemy's power divides into attack and health, defence and team bonus, and the
// damage-number colours. Loaded from config/BattleConfig.json.
#include "engine/Math.h"
#include "game/foundation/ResourceSingleton.h"

#include <string>
#include <vector>

namespace game {

struct LevelPower {
  int level = 1;
  int min = 0;  // percent
  int max = 0;  // percent
};

struct MeleeRangeSetting {
  bool isMelee = true;
  int min = 0, max = 0;  // percent of the attack-to-health ratio
  int randomRate = 0;    // percent
  std::string Type() const { return isMelee ? "Danh Gan" : "Danh Xa"; }
  float GetRate() const;
};

struct NewBattleConfig {
  float Factory = 0.5f;
  float MeleeDef = 50;
  float RangeDef = 20;
  float Bonus = 0.1f;
};

class BattleConfig : public foundation::ResourceSingleton<BattleConfig> {
 public:
  static std::string_view AssetName() { return "BattleConfig"; }

  LevelPower Level1Power;
  std::vector<LevelPower> levelPowers;
  std::vector<MeleeRangeSetting> meleeRangeConfig;
  engine::Color EnemyDamageColor{1, 0, 0, 1};
  engine::Color RainSkillDamageColor{1, 0, 0, 1};
  engine::Color TentaclesSkillDamageColor{1, 0, 0, 1};
  float DamageScaleMaster = 1;
  NewBattleConfig newBattleConfig;

  using ResourceSingleton::Load;  // reads the quick document below, not the engine's Json
  void Load(const engine::JsonValue& json);
  void OnInit() override {}

  float GetPowerRate(int level) const;
  float GetRangeRate() const;
  float GetATkHpRate(bool isRange) const;
};

}  // namespace game
