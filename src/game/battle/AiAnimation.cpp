/*
 * Connects a unit's animation player with its battle logic. PlayAttack stores the callbacks,
 * starts the OnStartHit countdown and plays a random attack clip; the clip's "Hit" event later
 * reaches OnHit, which runs the stored callback. OnUpdate advances the countdown and feeds the
 * movement speed to the locomotion state last started. OnCreate has to run first, as it wires the
 * clip events and finds the player and the AI.
 */
#include "game/battle/AiAnimation.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/animation/AnimationPlayer.h"
#include "game/battle/AI.h"
#include "game/battle/NavmeshMovement.h"
#include "game/data/DataManager.h"

namespace game {

void AiAnimation::OnCreate() {
  for (engine::ClipTransition& clip : attackClips) {
    // The lambda reads hitAction when the event fires, so one registration serves all attacks and
    // PlayAttack only swaps the callback.
    clip.Events.Add(HitEventName, [this] { OnHit(); });
    clip.Events.OnEnd = endAction;  // the callback held now (none): attack tasks end on their own conditions
  }
  ai = gameObject()->GetComponentInParent<AI>();
  animator = GetComponent<engine::AnimationPlayer>();
}

void AiAnimation::OnUpdate() {
  if (startHitLeft >= 0) CountDownStartHit();
  engine::AnimationState* state = locomotionState.Get();
  if (!state) return;
  AI* owner = ai.Get();
  NavmeshMovement* movement = owner ? owner->Movement.Get() : nullptr;
  // Without a movement component the mixer gets 0, the standing end.
  state->SetParameter(movement ? movement->PercentVelocity() : 0.0f);
}

void AiAnimation::CountDownStartHit() {
  // Unscaled time, so a changed time scale does not shift the event. Falling below zero both
  // raises it and stops the countdown, which gives one raise per attack: a delay of 0.2 at 0.016 a
  // frame fires on the 13th frame.
  startHitLeft -= engine::Time::unscaledDeltaTime();
  if (startHitLeft < 0)
    if (AI* owner = ai.Get()) owner->OnStartHit.Raise();
}

void AiAnimation::PlayLocomotion() {
  if (engine::AnimationPlayer* p = animator.Get(); p && locommotion.clips[0]) locomotionState = p->Play(locommotion);
}

void AiAnimation::PlayDead() {
  if (engine::AnimationPlayer* p = animator.Get(); p && deadClip.clip) p->Play(deadClip);
}

void AiAnimation::Win() {
  if (engine::AnimationPlayer* p = animator.Get(); p && winClip.clip) p->Play(winClip);
}

void AiAnimation::PlayAttack(std::function<void()> hitcallBack, std::function<void()> onEnd) {
  hitAction = std::move(hitcallBack);
  endAction = std::move(onEnd);
  AI* owner = ai.Get();
  if (owner) startHitLeft = owner->delayStartHit;
  engine::AnimationPlayer* p = animator.Get();
  if (!p || attackClips.empty()) return;
  // Uniform pick, drawn as the shared list pick draws it.
  const int count = static_cast<int>(attackClips.size());
  // With 3 clips a draw of 2500 gives index 2. The clamp below keeps a draw of 3000 on the last
  // clip.
  int index = engine::Random::Range(0, 1000 * count) / 1000;
  if (index > count - 1) index = count - 1;
  const engine::ClipTransition& clip = attackClips[static_cast<size_t>(index)];
  engine::AnimationStateHandle state = p->Play(clip);
  float duration = 1.5f;
  if (owner && owner->Team == game::Team::Player) duration = DataManager::Instance()->GetHeroRankData(owner->Rank).attackDuration;
  // The clip is sped up or slowed to fill the duration: a 3-second clip over 1.5 seconds plays at
  // speed 2. Player units take the duration from their rank; a duration of zero or less leaves the
  // speed alone and avoids dividing by it.
  if (engine::AnimationState* s = state.Get(); s && duration > 0) s->SetSpeed(clip.length() / duration);
}

void AiAnimation::OnHit() {
  // The blow lands before OnHitImpact is raised, so listeners see its result.
  if (hitAction) hitAction();
  if (AI* owner = ai.Get()) owner->OnHitImpact.Raise();
}

void AiAnimation::DisableAnimation() {
  if (engine::AnimationPlayer* p = animator.Get()) p->SetEnabled(false);
}

void AiAnimation::ActiveAnimation() {
  if (engine::AnimationPlayer* p = animator.Get()) p->SetEnabled(true);
  PlayLocomotion();
}

}  // namespace game
