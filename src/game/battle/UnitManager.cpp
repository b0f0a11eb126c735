/*
 * Fills the two unit lists. Heroes arrive through the slot manager's placement event while this
 * component is enabled; enemies are handed in directly through AddEnemy, which drops nulls and
 * repeats.
 */
#include "game/battle/UnitManager.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/battle/AI.h"
#include "game/battle/SlotManager.h"
#include "game/merge/HeroBase.h"

#include <algorithm>

namespace game {

void UnitManager::OnCreate() {
  instance = this;
  playerUnits.clear();
  enemyUnits.clear();
}

void UnitManager::OnDestroy() {
  // A newer manager may already have taken over the handle, and destroying the old one must not
  // clear it.
  if (instance.Get() == this) instance.Reset();
}

void UnitManager::OnEnable() {
  SlotManager::OnHeroPlaced.Add(this, [this](Hero* hero) { OnHeroPlaced(hero); });
}

void UnitManager::OnDisable() { SlotManager::OnHeroPlaced.Remove(this); }

void UnitManager::AddEnemy(Unit* unit) {
  if (!unit) return;
  if (std::find(enemyUnits.begin(), enemyUnits.end(), engine::Handle<Unit>(unit)) != enemyUnits.end()) return;
  enemyUnits.emplace_back(unit);
}

void UnitManager::Refesh() {
  for (auto& u : playerUnits)
    if (Unit* unit = u.Get()) engine::Destroy(unit->gameObject());
  playerUnits.clear();
}

void UnitManager::OnHeroPlaced(Hero* hero) {
  if (!hero) return;
  if (AI* ai = hero->GetComponent<AI>()) playerUnits.emplace_back(ai);
}

}  // namespace game
