#pragma once
// The animation player's place in the frame: every live AnimationPlayer is evaluated right after all
// OnUpdate calls (after navigation), by the scaled frame time, in the order the players became live.
#include "engine/Engine.h"

#include <vector>

namespace engine {

class AnimationPlayer;

class AnimationSystem final : public EngineSystem {
 public:
  static AnimationSystem& Get();

  void Add(AnimationPlayer* player);
  void Remove(AnimationPlayer* player);
  size_t LiveCount() const { return players_.size() - holes_; }

  void OnAfterUpdate() override;
  void OnReset() override;
  int Order() const override { return 10; }

 private:
  AnimationSystem();
  void Compact();

  std::vector<AnimationPlayer*> players_;  // holes are nullptr while a pass runs
  size_t holes_ = 0;
  bool iterating_ = false;
};

}  // namespace engine
