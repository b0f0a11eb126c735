#pragma once
// The panel that presents a new hero: the rank ribbon and title, then its power counting up from the
// average power of the heroes it was made from (0 after an animal merge).
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/data/GameTypes.h"
#include "game/merge/HeroType.h"

#include <string>

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class SkeletonGraphic;

class DisplayHeroInfo : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> rankTitle;
  engine::Handle<engine::Text> powerText;
  engine::Handle<engine::Text> rankText;
  engine::Handle<engine::Transform> powerGroup;
  engine::Handle<SkeletonGraphic> skeletonGraphic;
  std::string startAnimation = "start";
  std::string idleAnimation = "idle";
  std::string endAnimation = "end";

  // About 4.5 s; the merge screen waits on it.
  engine::Routine IE_Display(HeroType hero);
  void Hide();

 private:
  void SetRank(RankType rank);
  void CountPower(int start, int end);
};

}  // namespace game
