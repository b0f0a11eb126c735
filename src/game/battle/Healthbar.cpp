/*
 * Keeps two fill rates and one fade for a unit's bar. SetRate hands the new rate to the world bar
 * at once, while OnUpdate eases secondRate after it, starts the fade once secondRate is empty and
 * writes the alpha to both colours. Enabling the component restores the full, opaque state.
 */
#include "game/battle/Healthbar.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/WorldBar.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Critically damped approach of current to target (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // A step that passes the target, or starts on it, lands exactly there with zero velocity, so the
  // rate cannot swing past.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

void Healthbar::OnCreate() { fillBar = GetComponent<engine::WorldBar>(); }

void Healthbar::OnEnable() { ResetHelthBar(); }

void Healthbar::SetRate(float rate) {
  currentRate = rate;
  if (engine::WorldBar* bar = fillBar.Get()) bar->fillRate = rate;
}

void Healthbar::FadeOut() { FadeTo(0, 0.2f, 0); }

void Healthbar::ResetHelthBar() {
  SetRate(1);
  secondRate = 1;
  faded = false;
  currentRate = 1;
  alpha = 1;
  fading = false;
  if (engine::WorldBar* bar = fillBar.Get()) {
    bar->frontColor.a = 1;
    bar->backColor.a = 0.85f;
  }
}

void Healthbar::FadeTo(float to, float duration, float delay) {
  // Starting from the present alpha keeps a fade that interrupts another from jumping.
  fadeFrom = alpha;
  fadeTo = to;
  fadeDuration = duration;
  fadeDelay = delay;
  fadeElapsed = 0;
  fading = true;
}

void Healthbar::OnUpdate() {
  float dt = engine::Time::deltaTime();
  secondRate = SmoothDamp(secondRate, currentRate, secondfillVelocity, smoothFillDuration, dt);
  // The approach only nears zero, hence the threshold. The flag stops the fade from restarting
  // every frame until ResetHelthBar clears it.
  if (secondRate <= 0.0001f && !faded) {
    faded = true;
    FadeTo(0, fadeAfterHpToZeroDuration, delayFade);
  }
  if (fading) {
    fadeElapsed += dt;
    float t = fadeElapsed - fadeDelay;
    if (t >= 0) {
      // With delay and duration both 0.2, an elapsed 0.3 gives t = 0.1, k = 0.5 and, fading from 1
      // to 0, alpha 0.5. A zero duration jumps to the end without dividing.
      float k = fadeDuration > 0 ? std::min(1.0f, t / fadeDuration) : 1.0f;
      float eased = -(std::cos(3.14159265f * k) - 1) / 2;  // in-out sine
      alpha = fadeFrom + (fadeTo - fadeFrom) * eased;
      if (k >= 1) fading = false;
    }
  }
  if (engine::WorldBar* bar = fillBar.Get()) {
    bar->frontColor.a = alpha;
    bar->backColor.a = 0.85f * alpha;
  }
}

}  // namespace game
