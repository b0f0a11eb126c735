#pragma once
// A player that plays: each frame it looks at the screen and, when nothing it did is still settling,
// taps what a sensible player would tap next, through the same pointer input a finger gives. At home it
// merges every triple it can (animals first, then heroes of one rank), takes a video for the animal that
// completes a triple, then plays; in the battle it opens a locked slot by video when it has a hero to
// spare, places its strongest heroes, takes both skills by video, fires skills when they are ready,
// doubles its victory by video and collects; after a defeat it goes home to merge when it can, else
// replays. It reads the game's state but changes it only by tapping.
#include "game/data/GameTypes.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace app {

class Autoplayer {
 public:
  // One frame's look at the screen; call after each engine frame.
  void Tick();
  // What is on the screen, for progress lines and the stuck message ("the home screen (hero tab)").
  static std::string Screen();
  // While a full-screen ad shows: watch it to its end (a video until it pays), then tap its close
  // button. False when none shows. The battle tool plays ads so too.
  static bool WatchAd();
  // What the player last tried, for the stuck message.
  const std::string& LastAction() const { return lastAction_; }

 private:
  bool Tap(const engine::GameObject* g, const std::string& what);
  bool PlayHome();
  bool PlayBattle();

  int waitFrames_ = 0;
  int videoAnimals_ = 0;     // animals taken by video during this visit home
  int lastScene_ = -1;
  double successSince_ = -1;  // when the new hero's screen came up
  double heroTabSince_ = -1;  // when the hero machine came up
  bool heroMergeGivenUp_ = false;
  std::optional<game::RankType> heroRank_;  // the rank of the hero merge under way
  std::string lastAction_;
};

}  // namespace app
