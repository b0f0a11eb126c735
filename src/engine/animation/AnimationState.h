#pragma once
// One playing clip (or mixer) of an AnimationPlayer: its time, speed, fade weight and event callbacks.
// States belong to their player; code keeps an AnimationStateHandle, which reads as missing once the
// player is destroyed or the state's slot went to another clip.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/animation/ClipTransition.h"

#include <cstdint>
#include <vector>

namespace engine {

class AnimationPlayer;

class AnimationState {
 public:
  // Seconds into the current pass (0 to length).
  float time() const { return normalized_ * length(); }
  // 0 at the start of a pass, 1 at its end; a looping state wraps back to 0.
  float normalizedTime() const { return normalized_; }
  // Jumping in time raises no events for the part skipped; an event exactly at the new time is raised
  // by the next advance.
  void SetTime(float seconds);
  void SetNormalizedTime(float normalized);

  float speed() const { return speed_; }
  void SetSpeed(float speed);
  // Seconds of one pass at speed 1 (for the mixer, the blend of its two clips' lengths).
  float length() const {
    if (!mixer_) return slots_[0].clip ? slots_[0].clip->length : 0.0f;
    return MixerLength();
  }
  bool IsLooping() const { return looping_; }

  // True while its time advances: it is fading in or has weight, and a non-looping clip has not ended.
  bool IsPlaying() const { return playing_ && !ended_; }
  // True once a non-looping clip reached its end (it then holds its last pose).
  bool HasEnded() const { return ended_; }
  // The state most recently played on its player; only that one raises events.
  bool IsCurrent() const;
  float weight() const { return weight_; }

  bool IsMixer() const { return mixer_; }
  // Mixer parameter (movement code sets it every frame). Ignored by single-clip states.
  float parameter() const { return parameter_; }
  void SetParameter(float value) { parameter_ = value; }

  // The clip, or the mixer's clip i (0 or 1).
  const AnimationClip* clip(int i = 0) const { return (i >= 0 && i < clipCount_) ? slots_[i].clip.get() : nullptr; }

  AnimationEvents Events;

 private:
  friend class AnimationPlayer;
  friend class AnimationStateHandle;
  struct ClipSlot {
    ClipPtr clip;
    std::vector<int> trackBinding;  // per track of the clip: index in the player's bindings, -1 unbound
  };

  float MixWeight(int slot) const;  // share of slot 0 or 1 in a mixer
  float MixerLength() const;
  void Restart();
  void Fade(float delta) {
    if (fadeRate_ <= 0) {
      weight_ = targetWeight_;
    } else {
      weight_ = math::MoveTowards(weight_, targetWeight_, fadeRate_ * delta);
    }
    if (weight_ <= 0 && targetWeight_ <= 0) playing_ = false;
  }
  // Advances time; the current state also raises its events. A callback that changes the player
  // (another play, a jump in time, disabling it) ends the raising for this advance.
  void Advance(float delta, bool raiseEvents);
  bool RaiseMarks(double fromN, double toN, bool forward, bool includeFrom);
  bool Still(uint32_t serial) const;
  void BindEvents();
  void TakeEvents(const AnimationEvents& from);

  AnimationPlayer* player_ = nullptr;
  const void* key_ = nullptr;  // the transition or clip it was played from
  uint32_t generation_ = 1;
  uint32_t playSerial_ = 0;  // bumped by every play and jump in time
  ClipSlot slots_[2];
  int clipCount_ = 0;
  bool mixer_ = false;
  bool looping_ = false;
  bool playing_ = false;
  bool ended_ = false;
  bool includeStart_ = false;  // an event exactly at the current time is still due
  float normalized_ = 0;
  float speed_ = 1;
  float weight_ = 0;
  float targetWeight_ = 0;
  float fadeRate_ = 0;  // weight per second; 0 means at once
  float thresholds_[2] = {0, 1};
  float parameter_ = 0;
  // Event binding: for each mark of the clip and each callback, the first mark index with that name.
  std::vector<int> markKey_;
  std::vector<int> callbackKey_;
  uint64_t boundVersion_ = 0;
  // The stamps of the transition's callbacks last copied into Events and of Events right after that
  // copy: while both still match, a play keeps the copy instead of copying again.
  uint64_t eventsSource_ = 0;
  uint64_t eventsCopy_ = 0;
  bool eventsBound_ = false;
  bool warnedEvents_ = false;  // a callback named no event of the clip (reported once per slot)
};

// A weak reference to a state: missing once the player is gone or the state's slot was reused.
class AnimationStateHandle {
 public:
  AnimationStateHandle() = default;
  AnimationState* Get() const;
  AnimationState* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsMissing() const { return Get() == nullptr; }

 private:
  friend class AnimationPlayer;
  Handle<AnimationPlayer> player_;
  int index_ = -1;
  uint32_t generation_ = 0;
};

}  // namespace engine
