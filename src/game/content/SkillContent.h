#pragma once
// The battle's skills in the scene: the lava rain and the octopus on the map, the skill pick popup with
// its two skill buttons and their places on the battle screen, and the prefabs the skills make (the lava
// drop "Skills/LavaDrop", the ice crystal "Fx/IceCrytal", the bomb "Skills/Bomb").
#include "engine/GameObject.h"

namespace game {
class Map;
class SkillPopup;
}  // namespace game

namespace content {

void RegisterSkillPrefabs();
// The lava rain (above the enemies' half of the field) and the octopus (behind it) under `mapObject`,
// published on `map`.
void BuildSkillEffects(engine::GameObject* mapObject, game::Map* map);
// The skill manager and the pick popup, hidden, as a full-screen child of `uiParent` (the battle HUD).
game::SkillPopup* BuildSkillPopup(engine::Transform* uiParent);

}  // namespace content
