#pragma once
// Plays clips on the parts below its object: cross-fades between states, a two-clip linear mixer, named
// events and end events. Sampled right after every OnUpdate, by the scaled frame time.
//
//   AnimationStateHandle s = player->Play(attackTransition);   // its fade, speed and callbacks
//   s->SetSpeed(s->length() / 1.5f);                            // one pass in 1.5 s
//   s->Events.Add("Hit", [this] { DealBlow(); });
//   auto walk = player->Play(locomotion);                        // mixer: idle at 0, walk at 1
//   walk->SetParameter(speedPercent);                            // every frame, from the movement code
//
// Rules:
// - Play starts the state from its start (from its end at a negative speed). A looping clip or a mixer
//   that is already the current state goes on where it is, so repeating a Play does not stutter.
// - With a fade, the new state's weight rises to 1 and every other state's falls to 0 at 1/fade per
//   second; the pose is their weighted blend. A fade of 0 switches at once. A state that faded out stops.
// - Only the current state raises events: a mark fires once per pass when the time crosses it (at any
//   speed, again on every loop, never at speed 0); the end callback once when a non-looping clip
//   reaches its end, which then holds its last pose. A mixer raises only its end callback.
// - Parts are found by path below this object once per play; a missing part is reported and skipped.
//   Every channel (position, rotation, scale) that a clip played here animates is written every frame
//   while any state has weight; a state that does not animate a channel contributes the part's pose as
//   it was when first bound.
// - Disabled (or inactive), the player neither advances nor writes: the pose freezes; re-enabled, it goes
//   on from where it stopped.
// - Nothing allocates per frame; plays allocate only the first time a transition or part is seen (or
//   never, for a transition made ready with Prepare). A repeated play keeps its copy of the
//   transition's callbacks while they have not changed.
#include "engine/Component.h"
#include "engine/animation/AnimationState.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimationPlayer : public Behaviour {
 public:
  AnimationPlayer();
  ~AnimationPlayer() override;

  AnimationStateHandle Play(const ClipTransition& transition);
  AnimationStateHandle Play(const ClipTransition& transition, float fadeDuration);
  AnimationStateHandle Play(const ClipPtr& clip, float fadeDuration = 0);
  AnimationStateHandle Play(const LinearMixerTransition& mixer);
  AnimationStateHandle Play(const LinearMixerTransition& mixer, float fadeDuration);
  // Every state stops where it is; the pose stays as it was last written.
  void Stop();
  // Makes ready what the first play of `transition` needs (its state, part slots and a copy of its
  // callbacks) without playing it or touching the pose, so that play allocates nothing. The state joins
  // the player's states only when it is first played, in the same place as without this call.
  void Prepare(const ClipTransition& transition);

  AnimationStateHandle current() const;
  AnimationState* currentState() const;
  // The state played from this transition or clip, if it still has one.
  AnimationStateHandle StateOf(const ClipTransition& transition) const;
  AnimationStateHandle StateOf(const LinearMixerTransition& mixer) const;

  // Advances by `delta` seconds of game time, raises the due events and writes the pose. The animation
  // system calls it for every live player after OnUpdate; tests may call it directly.
  void Evaluate(float delta);

  size_t StateCount() const { return states_.size(); }

  // What the player does while nothing is drawn (a headless run): time, fades and events go on either
  // way; CullUpdateTransforms leaves the parts where they are instead of writing a pose no one sees.
  enum class Culling : uint8_t { AlwaysAnimate, CullUpdateTransforms };
  Culling culling = Culling::AlwaysAnimate;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationState;
  friend class AnimationStateHandle;
  friend class AnimationSystem;
  // Evaluate for a checked delta; `headless` is the engine's option, read once a frame by the system.
  void Step(float delta, bool headless);

  struct Binding {
    std::string path;
    Handle<Transform> target;
    Vec3 restPosition{0, 0, 0};
    Quat restRotation{1, 0, 0, 0};
    Vec3 restScale{1, 1, 1};
    bool animatesPosition = false, animatesRotation = false, animatesScale = false;
    bool warned = false;
    // Accumulators of the frame being sampled.
    Vec3 position{0, 0, 0};
    Quat rotation{0, 0, 0, 0};
    Vec3 scale{0, 0, 0};
    float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
  };

  AnimationState* Acquire(const void* key, int& index, bool& fresh);
  AnimationStateHandle Begin(AnimationState* state, int index, float fadeDuration, bool keepTime);
  void BindSlot(AnimationState::ClipSlot& slot);
  int BindPart(const std::string& path, const AnimationTrack& track, const AnimationClip& clip);
  AnimationStateHandle MakeHandle(int index) const;
  void ApplyPose();

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<Binding> bindings_;
  std::vector<std::unique_ptr<AnimationState>> spare_;  // made ready by Prepare, not yet played
  int current_ = -1;
  int systemIndex_ = -1;  // position in the animation system's list while live
};

}  // namespace engine
