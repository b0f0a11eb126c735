/*
 * Spawns the floating numbers for damage and healing. Unit calls in with an amount and its source;
 * the source picks the colour and the unit's health bar picks the place. Damage and healing use
 * separate DamageNumbers objects, and a missing one simply means no number is shown.
 */
#include "game/battle/TextDamageManager.h"

#include "engine/GameObject.h"
#include "engine/effects/DamageNumbers.h"
#include "engine/render/WorldBar.h"
#include "game/battle/Healthbar.h"
#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"

namespace game {

void TextDamageManager::TakeDamageUnit(Unit* unit, const TakeDamageSource& source) {
  engine::DamageNumbers* numbers = damageMeshText.Get();
  if (!numbers || !unit) return;
  numbers->Spawn(source.damageAmount, GetColorFromSoureDamage(source), GetTextPosition(unit),
                 BattleConfig::Instance()->DamageScaleMaster);
}

engine::Color TextDamageManager::GetColorFromSoureDamage(const TakeDamageSource& source) {
  const BattleConfig& config = *BattleConfig::Instance();
  switch (source.SourceType) {
    // A hero's hit takes the colour of the hero's rank, so RankType matters only for this source.
    case TakeDamageSourceType::Player: return DataManager::Instance()->GetHeroRankData(source.RankType).Color;
    case TakeDamageSourceType::Enemy: return config.EnemyDamageColor;
    case TakeDamageSourceType::RainSkill: return config.RainSkillDamageColor;
    case TakeDamageSourceType::OctopusSkill: return config.TentaclesSkillDamageColor;
    default: return engine::Color::White();
  }
}

engine::Vec3 TextDamageManager::GetTextPosition(Unit* unit) {
  if (Healthbar* bar = unit->HealthBar.Get()) {
    engine::Vec3 p = bar->transform()->position();
    // The bar is drawn at an offset from its transform, so the same offset is added to keep the
    // number just above the visible bar.
    if (auto* wb = bar->GetComponent<engine::WorldBar>()) p += wb->offset;
    return p + engine::Vec3{0, 0.3f, 0};
  }
  // Without a health bar the number starts at the unit's aim point.
  return unit->Position();
}

void TextDamageManager::RegenText(Unit* unit, int amount) {
  engine::DamageNumbers* numbers = regenMeshText.Get();
  if (!numbers || !unit) return;
  numbers->Spawn(amount, engine::Color::FromHex(0x4cd964), GetTextPosition(unit));
}

}  // namespace game
