#pragma once
// Scene changes in tests. Every change between screens goes through the loading overlay: its appear
// animation, the load with the bar, a held moment of 0.5 to 1 s and a 0.5 s fade, about 2 s in all.
//
//   screen->fightingButton->Press();
//   ASSERT_TRUE(testsupport::UntilLoadDone());             // the next transition's OnLoadDone
//   ASSERT_TRUE(testsupport::UntilSceneLoaded("Merge"));   // or: that scene is up and the overlay gone
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "game/flow/BettwenLoading.h"

#include <string>

namespace testsupport {

// Frames a whole transition may take, with room for a tap to land and an interstitial to close.
inline constexpr int kTransitionFrames = 900;

// True while the overlay is on its way to a scene (from Load until OnLoadDone).
inline bool Transitioning() {
  return game::BettwenLoading::HasInstance() && game::BettwenLoading::Instance()->IsTransitioning();
}

// Runs frames until the overlay raises OnLoadDone (a transition under way, or one that starts during
// these frames); false when none ends within `maxFrames`.
inline bool UntilLoadDone(int maxFrames = kTransitionFrames) {
  bool done = false;
  int key = 0;
  game::BettwenLoading::OnLoadDone.Add(&key, [&done] { done = true; });
  for (int i = 0; i < maxFrames && !done; ++i) engine::Engine::RunFrames(1);
  game::BettwenLoading::OnLoadDone.Remove(&key);
  return done;
}

// Runs frames until `scene` is the active scene and no transition is running; false after `maxFrames`.
inline bool UntilSceneLoaded(const std::string& scene, int maxFrames = kTransitionFrames) {
  auto arrived = [&scene] { return engine::SceneManager::Get().activeSceneName() == scene && !Transitioning(); };
  for (int i = 0; i < maxFrames && !arrived(); ++i) engine::Engine::RunFrames(1);
  return arrived();
}

}  // namespace testsupport
