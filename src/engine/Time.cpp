/*
 * Resets the shared clocks and advances them once per frame; the fixed step length survives a
 * reset, and time_ adds up the already rounded deltaTime_.
 */
#include "engine/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime_ = unscaledDeltaTime_ = 0;
  time_ = unscaledTime_ = realtime_ = fixedTime_ = 0;
  timeScale_ = 1;
  frameCount_ = 0;
  inFixedStep_ = false;
}

void Time::BeginFrame(double realDelta) {
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(realDelta);
  deltaTime_ = static_cast<float>(realDelta * timeScale_);
  unscaledTime_ += realDelta;
  realtime_ += realDelta;
  time_ += static_cast<double>(deltaTime_);
}

}  // namespace engine
