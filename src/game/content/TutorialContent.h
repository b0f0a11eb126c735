#pragma once
// The tutorial sequences of the home screen and the battle, with their steps, step names and hands.
namespace engine {
class Transform;
}
namespace game {
class GameplayUI;
class MergeSceneUI;
class MergeSuccess;
class TutorialHand;
}  // namespace game

namespace content {

// A pointing hand on its own top layer of `canvas` (add it after the screen it points into).
game::TutorialHand* BuildTutorialHand(engine::Transform* canvas, const char* name);
// The first merge, PLAY after it (on the play button, so it starts when PLAY first shows) and the first
// hero merge (checked again by the new hero's BACK).
void AddMergeTutorials(engine::Transform* canvas, game::MergeSceneUI* screen, game::MergeSuccess* success);
// The first battle: place a hero, then FIGHT.
void AddBattleTutorial(engine::Transform* canvas);

}  // namespace content
