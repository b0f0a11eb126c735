#pragma once
// What Escape (the Android back key) does on each screen: a BackKey on the canvas, and on the home
// screen the dialog that asks before quitting.
namespace engine {
class GameObject;
}
namespace game {
class GameplayUI;
class MergeSceneUI;
}  // namespace game

namespace content {

// Home: back from the new hero's presentation, otherwise "quit?" (QUIT ends the game, STAY closes).
void AddMergeBackKey(engine::GameObject* canvas, game::MergeSceneUI* screen);
// Battle: back to the home screen while heroes are being picked; nothing once the fight has begun.
void AddBattleBackKey(engine::GameObject* canvas, game::GameplayUI* ui);

}  // namespace content
