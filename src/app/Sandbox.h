#pragma once
// A small scene to drive until the game's own scenes are registered: a camera, a light, a few shapes
// and a canvas with a counter button.
namespace app {
void RegisterSandboxScene(int buildIndex);
}
