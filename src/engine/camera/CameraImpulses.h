#pragma once
// The impulses shaking the cameras right now, in a fixed pool. An impulse is a push in the direction of
// its velocity that springs back and wobbles a little, under an envelope (attack, sustain, decay), and
// weakens with the listener's distance from where it happened. The brain adds the sum to the live pose.
#include "engine/Math.h"

#include <array>

namespace engine {

struct ImpulseSettings {
  float amplitudeGain = 1.0f;  // scales the velocity
  float frequencyGain = 1.0f;  // scales how fast it shakes
  float attackTime = 0.0f;     // seconds to full strength
  float sustainTime = 0.2f;    // seconds at full strength
  float decayTime = 0.7f;      // seconds to fade to nothing
  float impactRadius = 100.0f;         // full strength within this distance
  float dissipationDistance = 1000.0f;  // beyond the radius it fades to nothing over this distance
};

struct Impulse {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Vec3 wobbleAxis{1, 0, 0};  // unit, across the velocity
  float frequency = 0;       // Hz of the push
  float wobbleFrequency = 0;
  float wobblePhase = 0;
  float age = 0;
  ImpulseSettings settings;

  float Duration() const { return settings.attackTime + settings.sustainTime + settings.decayTime; }
  // 0 before the start and after the end, 1 while sustained.
  float Envelope() const;
  // The displacement it gives a listener at `listener` now.
  Vec3 Displacement(const Vec3& listener) const;
};

class CameraImpulses {
 public:
  static constexpr int kCapacity = 32;

  // Starts an impulse; the random parts are drawn from the shared generator. When the pool is full the
  // impulse closest to its end makes room.
  static void Generate(const Vec3& position, const Vec3& velocity, const ImpulseSettings& settings);
  // The summed displacement at a listener.
  static Vec3 Displacement(const Vec3& listener);
  // Ages every impulse and drops those that ended.
  static void Advance(float delta);
  static int ActiveCount();
  static void Clear();

 private:
  static inline std::array<Impulse, kCapacity> pool_{};
  static inline int count_ = 0;
};

}  // namespace engine
