#include "game/foundation/KordoTimerManager.h"

#include "engine/Engine.h"

#include <algorithm>

namespace foundation {
namespace {
// Drops every timer when the engine resets (between tests, at shutdown): their routines are gone.
struct TimerResetHook final : engine::EngineSystem {
  void OnReset() override { KordoTimerManager::KillAll(); }
};
}  // namespace

void KordoTimerManager::EnsureResetHook() {
  static TimerResetHook hook;
  engine::Engine::RegisterSystem(&hook);
}

KordoTimer& KordoTimerManager::Create() {
  EnsureResetHook();
  timers_.push_back(std::unique_ptr<KordoTimer>(new KordoTimer(++nextId_)));
  return *timers_.back();
}

KordoTimer* KordoTimerManager::Find(uint64_t id) {
  for (const auto& t : timers_)
    if (t->id_ == id) return t.get();
  return nullptr;
}

void KordoTimerManager::TryRemove(KordoTimer* timer) {
  if (timer) Remove(timer, true);
}

void KordoTimerManager::Remove(KordoTimer* timer, bool stopRoutine) {
  auto it = std::find_if(timers_.begin(), timers_.end(), [&](const auto& t) { return t.get() == timer; });
  if (it == timers_.end()) return;
  std::unique_ptr<KordoTimer> owned = std::move(*it);
  timers_.erase(it);
  if (stopRoutine && owned->routine_.IsRunning()) engine::RoutineScheduler::Get().Stop(owned->routine_);
}

void KordoTimerManager::KillAll() {
  // Taken out first: a routine being stopped must not find its timer any more.
  std::vector<std::unique_ptr<KordoTimer>> killed = std::move(timers_);
  timers_.clear();
  for (const auto& t : killed)
    if (t->routine_.IsRunning()) engine::RoutineScheduler::Get().Stop(t->routine_);
}

}  // namespace foundation
