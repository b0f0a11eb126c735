#include "game/foundation/KordoTimer.h"

#include "engine/Log.h"
#include "game/foundation/KordoTimerManager.h"

#include <limits>

namespace foundation {

KordoTimer* KordoTimerHandle::Get() const { return id_ ? KordoTimerManager::Find(id_) : nullptr; }

void KordoTimerHandle::Kill() const {
  if (KordoTimer* t = Get()) t->Kill();
}

KordoTimer& KordoTimer::SetDuration(float duration) {
  oneTimeDuration = duration;
  return *this;
}

KordoTimer& KordoTimer::SetDelay(float duration) {
  delayDuration = duration;
  return *this;
}

KordoTimer& KordoTimer::SetLoop(int loopCount) {
  loop = loopCount < 0 ? std::numeric_limits<int>::max() : loopCount;
  return *this;
}

KordoTimer& KordoTimer::OnComplete(std::function<void()> callBack) {
  onComplete = std::move(callBack);
  return *this;
}

KordoTimer& KordoTimer::OnFinalComplete(std::function<void()> callBack) {
  finalComplete = std::move(callBack);
  return *this;
}

KordoTimer& KordoTimer::Play(engine::Component* host) {
  engine::Component* runner = host ? host : KordoTimerManager::Instance();
  host_ = host;
  // The first step runs at once and only starts the delay wait, so `this` is still intact afterwards.
  routine_ = runner->StartRoutine(IE_Run(id_));
  return *this;
}

void KordoTimer::Kill() { KordoTimerManager::Remove(this, true); }

engine::Routine KordoTimer::IE_Run(uint64_t id) {
  // The timer is looked up again after every wait and callback: a callback may kill it (or all timers).
  KordoTimer* timer = KordoTimerManager::Find(id);
  if (!timer) co_return;
  co_await engine::Wait::Seconds(timer->delayDuration);
  for (int i = 0;; ++i) {
    timer = KordoTimerManager::Find(id);
    if (!timer) co_return;
    if (i >= timer->loop) break;
    co_await engine::Wait::Seconds(timer->oneTimeDuration);
    timer = KordoTimerManager::Find(id);
    if (!timer) co_return;
    if (timer->onComplete) {
      // A copy: the callback may free the timer that holds the original.
      std::function<void()> callback = timer->onComplete;
      callback();
    }
  }
  if (timer->finalComplete) {
    std::function<void()> callback = timer->finalComplete;
    callback();
    timer = KordoTimerManager::Find(id);
    if (!timer) co_return;
  }
  KordoTimerManager::Remove(timer, false);
}

}  // namespace foundation
