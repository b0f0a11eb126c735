/*
 * Adds up the power of the heroes as they are placed, listening to the slot manager only while
 * enabled. The sum grows by one unit at a time and returns to zero through Refresh.
 */
#include "game/battle_ui/UiVsPower.h"

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/battle/SlotManager.h"
#include "game/battle/Unit.h"
#include "game/merge/HeroBase.h"

#include <string>

namespace game {

// Writes the two texts only; playerPower itself is left as it is.
void UiVsPower::Init(int enemyPower) {
  if (engine::Text* t = playerPowerText.Get()) t->SetText("0");
  if (engine::Text* t = enemyPowerText.Get()) t->SetText(std::to_string(enemyPower));
}

void UiVsPower::Refresh() {
  playerPower = 0;
  if (engine::Text* t = playerPowerText.Get()) t->SetText("0");
}

void UiVsPower::OnEnable() {
  SlotManager::OnHeroPlaced.Add(this, [this](Hero* hero) { OnHeroPlaced(hero); });
}

void UiVsPower::OnDisable() { SlotManager::OnHeroPlaced.Remove(this); }

void UiVsPower::OnHeroPlaced(Hero* hero) {
  Unit* unit = hero ? hero->GetComponent<Unit>() : nullptr;
  // A hero without a Unit component adds nothing.
  if (!unit) return;
  playerPower += unit->Power;
  if (engine::Text* t = playerPowerText.Get()) t->SetText(std::to_string(playerPower));
}

}  // namespace game
