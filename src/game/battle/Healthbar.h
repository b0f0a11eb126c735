#pragma once
// A unit's world-space health bar: the front bar jumps to the rate, the back bar trails it with
// critically damped smoothing, and once the back bar is empty the bar fades out.
#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class WorldBar;
}

namespace game {

class Healthbar : public engine::Behaviour {
 public:
  float smoothFillDuration = 0.1f;
  float fadeAfterHpToZeroDuration = 0.2f;
  float delayFade = 0.2f;
  float currentRate = 1;
  float secondRate = 1;  // the trailing bar
  float alpha = 1;       // the bar group's alpha
  bool faded = false;
  float secondfillVelocity = 0;

  void SetRate(float rate);
  void FadeOut();
  void ResetHelthBar();

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;

 private:
  void FadeTo(float to, float duration, float delay);
  engine::Handle<engine::WorldBar> fillBar;
  float fadeFrom = 1, fadeTo = 1, fadeDuration = 0, fadeElapsed = 0, fadeDelay = 0;
  bool fading = false;
};

}  // namespace game
