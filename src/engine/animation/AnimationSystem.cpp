/*
 * Keeps the live players in a dense list where each one stores its own position, so leaving needs
 * no search. A removal during the frame's pass only leaves a hole, closed in order once the pass
 * ends.
 */
#include "engine/animation/AnimationSystem.h"

#include "engine/Time.h"
#include "engine/animation/AnimationPlayer.h"

#include <cmath>

namespace engine {

AnimationSystem::AnimationSystem() { players_.reserve(256); }

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem* system = [] {
    auto* s = new AnimationSystem();  // never destroyed: registered with the engine for the run
    Engine::RegisterSystem(s);
    return s;
  }();
  return *system;
}

void AnimationSystem::Add(AnimationPlayer* player) {
  if (player->systemIndex_ >= 0) return;
  player->systemIndex_ = static_cast<int>(players_.size());
  players_.push_back(player);
}

void AnimationSystem::Remove(AnimationPlayer* player) {
  int i = player->systemIndex_;
  if (i < 0 || i >= static_cast<int>(players_.size()) || players_[i] != player) return;
  player->systemIndex_ = -1;
  players_[i] = nullptr;
  ++holes_;
  if (!iterating_) Compact();
}

void AnimationSystem::Compact() {
  if (holes_ == 0) return;
  size_t out = 0;
  for (size_t i = 0; i < players_.size(); ++i) {
    AnimationPlayer* p = players_[i];
    if (!p) continue;
    // For A, hole, C, the C moves from 2 to 1; with its old index, a later Remove would find it
    // out of range and ignore it.
    p->systemIndex_ = static_cast<int>(out);
    players_[out++] = p;
  }
  players_.resize(out);
  holes_ = 0;
}

void AnimationSystem::OnAfterUpdate() {
  float delta = Time::deltaTime();
  if (!std::isfinite(delta) || delta < 0) delta = 0;
  const bool headless = Engine::Options().headless;
  iterating_ = true;
  // Players made live by an event callback are evaluated from the next frame.
  const size_t n = players_.size();
  // Indexed, since a callback may add a player and reallocate the list, which would invalidate
  // iterators.
  for (size_t i = 0; i < n; ++i) {
    if (AnimationPlayer* p = players_[i]) p->Step(delta, headless);
  }
  iterating_ = false;
  Compact();
}

void AnimationSystem::OnReset() {
  // Without this, Add would take the player for already listed and return early after the reset.
  for (AnimationPlayer* p : players_)
    if (p) p->systemIndex_ = -1;
  players_.clear();
  holes_ = 0;
}

}  // namespace engine
