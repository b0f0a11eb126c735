#pragma once
// A small scene to look at in a window until the game's own scenes exist: a few sea creatures built
// from mesh shapes on a sandy floor, bubbles, health bars, and a canvas with a coin counter, cards with
// models inside, a portrait from a render texture, fills and buttons. Benchmarks draw it too.
namespace app {

void BuildDemoScene();
void RegisterDemoScene(int buildIndex);

}  // namespace app
