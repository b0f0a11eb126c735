#pragma once
// Drives a unit model's animation player: the idle-walk mixer by movement speed, attack clips whose
// "Hit" event lands the blow, death and victory clips.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/animation/AnimationState.h"
#include "engine/animation/ClipTransition.h"

#include <functional>
#include <vector>

namespace engine {
class AnimationPlayer;
}

namespace game {

class AI;

class AiAnimation : public engine::Behaviour {
 public:
  static constexpr const char* HitEventName = "Hit";
  engine::LinearMixerTransition locommotion;
  std::vector<engine::ClipTransition> attackClips;
  engine::ClipTransition deadClip;
  engine::ClipTransition winClip;
  std::function<void()> hitAction;
  std::function<void()> endAction;

  void PlayLocomotion();
  void PlayDead();
  void Win();
  void PlayAttack(std::function<void()> hitcallBack, std::function<void()> onEnd);
  void OnHit();
  void DisableAnimation();
  void ActiveAnimation();
  engine::ClipPtr GetIdleClip() const { return locommotion.clips[0]; }
  engine::AnimationPlayer* Player() const { return animator.Get(); }
  AI* Ai() const { return ai.Get(); }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  // The countdown to OnStartHit, out of line: OnUpdate runs for every unit every frame, and raising
  // the event would make all of it heavier.
  void CountDownStartHit();

  engine::Handle<engine::AnimationPlayer> animator;
  engine::Handle<AI> ai;
  engine::AnimationStateHandle locomotionState;
  float startHitLeft = -1;  // unscaled seconds until OnStartHit, negative when none is due
};

}  // namespace game
