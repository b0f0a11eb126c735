#pragma once
// Owns the live timers and lends its routine runner to timers played without a host.
#include "game/foundation/KordoSingleton.h"
#include "game/foundation/KordoTimer.h"

#include <memory>
#include <vector>

namespace foundation {

class KordoTimerManager : public KordoSingleton<KordoTimerManager> {
 public:
  // A new timer (loop 1) added to timers. The reference is good until the timer ends or is killed.
  static KordoTimer& Create();
  static void TryRemove(KordoTimer* timer);
  static void KillAll();
  // The live timers, in creation order.
  static const std::vector<std::unique_ptr<KordoTimer>>& timers() { return timers_; }
  static KordoTimer* Find(uint64_t id);

 private:
  friend class KordoTimer;
  // Takes the timer out of the list and frees it, stopping its routine unless the routine is the caller.
  static void Remove(KordoTimer* timer, bool stopRoutine);
  static void EnsureResetHook();

  static inline std::vector<std::unique_ptr<KordoTimer>> timers_;
  static inline uint64_t nextId_ = 0;
};

}  // namespace foundation
