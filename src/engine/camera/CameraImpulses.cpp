/*
 * Keeps a fixed pool of impulses whose first count_ entries are active. Generate fills a slot,
 * Advance ages the entries and removes finished ones, and Displacement sums what the rest give a
 * listener. Each contributes a sine push along its velocity plus a sideways wobble, scaled by
 * envelope and distance.
 */
#include "engine/camera/CameraImpulses.h"

#include "engine/Random.h"
#include "engine/camera/CameraRigSystem.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kBaseFrequency = 12.0f;  // Hz of the push at frequency gain 1
constexpr float kWobbleShare = 0.3f;     // the sideways wobble against the push

float SmoothStep(float t) {
  t = math::Clamp01(t);
  return t * t * (3 - 2 * t);
}
}  // namespace

float Impulse::Envelope() const {
  const ImpulseSettings& s = settings;
  float t = age;
  if (t < 0) return 0;
  // With no attack time this is skipped, so nothing divides by zero and the impulse starts at full
  // strength.
  if (t < s.attackTime) return SmoothStep(t / s.attackTime);
  t -= s.attackTime;
  if (t <= s.sustainTime) return 1;
  t -= s.sustainTime;
  if (t >= s.decayTime) return 0;
  // With the default times, age 0.55 is 0.35 into a decay of 0.7, which gives 0.5.
  return 1 - SmoothStep(t / s.decayTime);
}

Vec3 Impulse::Displacement(const Vec3& listener) const {
  float envelope = Envelope();
  if (envelope <= 0) return Vec3(0);
  float distance = glm::length(listener - position);
  float reach = 1;
  if (distance > settings.impactRadius) {
    // With radius 100 and dissipation 1000, a listener 600 away gets half. A dissipation of 0 cuts
    // off at the radius.
    reach = settings.dissipationDistance > 0
                ? math::Clamp01(1 - (distance - settings.impactRadius) / settings.dissipationDistance)
                : 0;
  }
  if (reach <= 0) return Vec3(0);
  // The push starts at rest and goes the way of the velocity first.
  float push = std::sin(2 * math::Pi * frequency * age);
  float wobble = std::sin(2 * math::Pi * wobbleFrequency * age + wobblePhase);
  float speed = glm::length(velocity);
  Vec3 d = velocity * push + wobbleAxis * (speed * kWobbleShare * wobble);
  return d * (settings.amplitudeGain * envelope * reach);
}

void CameraImpulses::Generate(const Vec3& position, const Vec3& velocity, const ImpulseSettings& settings) {
  CameraRigSystem::Ensure();
  int slot = count_;
  if (count_ == kCapacity) {
    // Full: replace the one with the least time left.
    slot = 0;
    for (int i = 1; i < count_; ++i)
      if (pool_[i].Duration() - pool_[i].age < pool_[slot].Duration() - pool_[slot].age) slot = i;
  } else {
    ++count_;
  }
  Impulse& e = pool_[slot];
  // Clears the slot's previous impulse, above all its age.
  e = Impulse{};
  e.position = position;
  e.velocity = velocity;
  e.settings = settings;
  float gain = settings.frequencyGain > 0 ? settings.frequencyGain : 0;
  e.frequency = kBaseFrequency * gain * Random::Range(0.85f, 1.15f);
  // At gain 1 the push runs at 10.2 to 13.8 Hz and the wobble at 15.6 to 22.8, so the two never
  // share a frequency.
  e.wobbleFrequency = kBaseFrequency * gain * Random::Range(1.3f, 1.9f);
  e.wobblePhase = Random::Range(0.0f, 2 * math::Pi);
  // A random direction across the push (any direction when there is no push).
  Vec3 across = Random::insideUnitSphere();
  Vec3 along = glm::dot(velocity, velocity) > 1e-12f ? glm::normalize(velocity) : Vec3(0);
  // Removes the part along the push; with no push, along is zero and nothing changes.
  across -= along * glm::dot(across, along);
  // The random vector was almost parallel to the push or near zero. Crossing with X works unless
  // the push lies close to X, and then Y serves.
  if (glm::dot(across, across) < 1e-8f) across = std::fabs(along.x) < 0.9f ? glm::cross(along, Vec3(1, 0, 0)) : glm::cross(along, Vec3(0, 1, 0));
  // Reached when there is no push either, as both cross products are then zero; normalize needs a
  // length.
  if (glm::dot(across, across) < 1e-8f) across = Vec3(1, 0, 0);
  e.wobbleAxis = glm::normalize(across);
}

Vec3 CameraImpulses::Displacement(const Vec3& listener) {
  Vec3 sum(0);
  for (int i = 0; i < count_; ++i) sum += pool_[i].Displacement(listener);
  return sum;
}

void CameraImpulses::Advance(float delta) {
  for (int i = 0; i < count_;) {
    pool_[i].age += delta;
    if (pool_[i].age >= pool_[i].Duration()) {
      // The last entry fills the gap and i stays put, so the moved impulse is aged in this pass
      // too. Pool order is not kept.
      pool_[i] = pool_[count_ - 1];
      --count_;
    } else {
      ++i;
    }
  }
}

int CameraImpulses::ActiveCount() { return count_; }

void CameraImpulses::Clear() { count_ = 0; }

}  // namespace engine
