#pragma once
// The splash scene (build index 0), where every start begins: the title over a sunlit reef with the
// loading bar, the opening story, the age screen and the second loading overlay, all on one canvas that
// lives on across the load of the home screen.
#include "engine/Math.h"

#include <string>

namespace engine {
class Transform;
}

namespace content {

inline constexpr int kSplashSceneIndex = 0;
inline constexpr const char* kSplashSceneName = "Splash";

void RegisterSplashScene();
void BuildSplashScene();

// The reef the splash screens stand on: deep water lit from above, light shafts, a sandy floor with
// weed and coral, its top `floorLift` higher than on the splash. Decoration only.
void BuildSeaBackdrop(engine::Transform* parent, bool floor = true, float floorLift = 0);
// An animal, hero or enemy model on the canvas inside a UI object named `name` (what the story moves).
engine::Transform* ModelBone(const std::string& name, engine::Transform* parent, engine::Vec2 pos, float pixelsPerUnit,
                             float yaw = 200);

}  // namespace content
