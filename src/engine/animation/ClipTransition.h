#pragma once
// What to play and how: a clip (or two, for the mixer) with its fade, speed and event callbacks.
// Transitions are plain data owned by whoever plays them; the player copies what it needs at each play.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationEvents.h"

#include <memory>

namespace engine {

using ClipPtr = std::shared_ptr<const AnimationClip>;

struct ClipTransition {
  ClipTransition() = default;
  explicit ClipTransition(ClipPtr clip_, float fadeDuration_ = 0.25f, float speed_ = 1)
      : clip(std::move(clip_)), fadeDuration(fadeDuration_), speed(speed_) {}

  ClipPtr clip;
  float fadeDuration = 0.25f;  // seconds of cross-fade from the previous pose
  float speed = 1;             // 2 plays twice as fast, negative plays backwards from the end
  AnimationEvents Events;      // copied into the state at every play

  float length() const { return clip ? clip->length : 0.0f; }
};

// Two clips weighted by a parameter: all of the first at thresholds[0], all of the second at thresholds[1],
// a linear blend between. The two clips run in step (the same normalised time), so cycles stay in phase.
struct LinearMixerTransition {
  LinearMixerTransition() = default;
  LinearMixerTransition(ClipPtr first, ClipPtr second, float threshold0 = 0, float threshold1 = 1)
      : clips{std::move(first), std::move(second)}, thresholds{threshold0, threshold1} {}

  ClipPtr clips[2];
  float thresholds[2] = {0, 1};
  float fadeDuration = 0.25f;
  float speed = 1;
  float defaultParameter = 0;  // the parameter when the mixer starts from nothing
  AnimationEvents Events;      // only the end callback applies (the mixer raises no named events)
};

}  // namespace engine
