#pragma once
// A chainable repeating timer: wait delayDuration, then `loop` periods of oneTimeDuration (game time),
// running onComplete after each and finalComplete once at the end.
//
//   KordoTimerManager::Create().SetDelay(0.5f).SetDuration(1).SetLoop(3).OnComplete(tick).Play(this);
//
// KordoTimerManager owns every timer; a timer is freed once its routine ends or it is killed or removed.
// Keep a KordoTimerHandle (not a reference) to reach a timer in a later frame.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>

namespace foundation {

class KordoTimer;

// A weak reference to a timer: reads as missing once the timer ended, was killed or removed.
class KordoTimerHandle {
 public:
  KordoTimerHandle() = default;
  explicit KordoTimerHandle(uint64_t id) : id_(id) {}
  KordoTimer* Get() const;
  explicit operator bool() const { return Get() != nullptr; }
  // Kills the timer if it is still live.
  void Kill() const;
  uint64_t id() const { return id_; }

 private:
  uint64_t id_ = 0;
};

class KordoTimer {
 public:
  float oneTimeDuration = 0;
  float delayDuration = 0;
  int loop = 1;
  std::function<void()> onComplete;
  std::function<void()> finalComplete;

  KordoTimer& SetDuration(float duration);
  KordoTimer& SetDelay(float duration);
  // A negative loop repeats practically forever (the largest int).
  KordoTimer& SetLoop(int loopCount);
  KordoTimer& OnComplete(std::function<void()> callBack);
  KordoTimer& OnFinalComplete(std::function<void()> callBack);

  // Runs on host's routines, or on KordoTimerManager::Instance()'s when host is null.
  KordoTimer& Play(engine::Component* host = nullptr);
  // Removes the timer and stops its routine; no callback runs. The timer is freed: do not use it after.
  void Kill();

  KordoTimerHandle handle() const { return KordoTimerHandle(id_); }
  uint64_t id() const { return id_; }
  engine::Component* host() const { return host_.Get(); }
  engine::RoutineHandle routine() const { return routine_; }

 private:
  friend class KordoTimerManager;
  explicit KordoTimer(uint64_t id) : id_(id) {}
  static engine::Routine IE_Run(uint64_t id);

  uint64_t id_ = 0;
  engine::Handle<engine::Component> host_;
  engine::RoutineHandle routine_;
};

}  // namespace foundation
