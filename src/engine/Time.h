/*
 * Holds the frame clocks as static state shared by the whole program. BeginFrame moves the scaled
 * and unscaled clocks once per frame, while AdvanceFixedTime moves a separate clock in steps of
 * 0.02 s. After SetInFixedStep(true), deltaTime() returns the fixed step until the flag is lowered
 * again.
 */
#pragma once
// Frame time. Headless runs advance both clocks by a fixed frame; windowed runs use the wall clock.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static double time() { return time_; }
  static double unscaledTime() { return unscaledTime_; }
  static double realtimeSinceStartup() { return realtime_; }
  static float timeScale() { return timeScale_; }
  // A negative scale becomes 0, so scaled time can stand still but is not turned backwards by the
  // scale.
  static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  static int64_t frameCount() { return frameCount_; }
  static bool inFixedStep() { return inFixedStep_; }

  // Engine side.
  static void Reset();
  static void BeginFrame(double realDelta);
  static void SetInFixedStep(bool v) { inFixedStep_ = v; }
  static void AdvanceFixedTime() { fixedTime_ += fixedDeltaTime_; }
  static double fixedTime() { return fixedTime_; }

 private:
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double unscaledTime_ = 0;
  static inline double realtime_ = 0;
  static inline double fixedTime_ = 0;
  static inline float timeScale_ = 1;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline int64_t frameCount_ = 0;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
