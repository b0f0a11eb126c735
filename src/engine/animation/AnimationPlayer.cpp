/*
 * Plays clips and two-clip mixers by cross-fading states and writing their weighted blend to the
 * parts' transforms. Play finds or makes the state for its key, binds the clips' tracks to part
 * slots that all states share, and hands over to Begin, which sets the fades and the current
 * state. Step then moves weights and times on, and ApplyPose mixes every state that has weight,
 * filling up with each part's rest pose. Tracks refer to part slots by index, and handles refer to
 * states by index and generation.
 */
#include "engine/animation/AnimationPlayer.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Beyond this many states, a play of something new takes over a stopped state instead of adding one.
constexpr size_t kReuseStatesAbove = 8;

// A negative, infinite or NaN duration becomes 0, which Begin treats as an instant switch.
float FadeOf(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
}  // namespace

AnimationPlayer::AnimationPlayer() = default;

AnimationPlayer::~AnimationPlayer() {
  if (systemIndex_ >= 0) AnimationSystem::Get().Remove(this);
}

void AnimationPlayer::OnEnable() { AnimationSystem::Get().Add(this); }
void AnimationPlayer::OnDisable() { AnimationSystem::Get().Remove(this); }

// The generation ties the handle to the slot's present use, so it stops matching once Acquire
// gives the slot to another key. An index out of range, such as a current_ of -1, yields an empty
// handle.
AnimationStateHandle AnimationPlayer::MakeHandle(int index) const {
  AnimationStateHandle h;
  if (index < 0 || index >= static_cast<int>(states_.size())) return h;
  h.player_ = Handle<AnimationPlayer>(const_cast<AnimationPlayer*>(this));
  h.index_ = index;
  h.generation_ = states_[index]->generation_;
  return h;
}

AnimationStateHandle AnimationPlayer::current() const { return MakeHandle(current_); }
AnimationState* AnimationPlayer::currentState() const { return current_ >= 0 ? states_[current_].get() : nullptr; }

AnimationStateHandle AnimationPlayer::StateOf(const ClipTransition& transition) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->key_ == &transition) return MakeHandle(static_cast<int>(i));
  return {};
}

AnimationStateHandle AnimationPlayer::StateOf(const LinearMixerTransition& mixer) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i]->key_ == &mixer) return MakeHandle(static_cast<int>(i));
  return {};
}

// The key is the address of the transition, mixer or clip, so playing the same object again finds
// its state. Failing that, it tries an idle state once there are eight or more, then a spare
// prepared for this key, then a new state. `fresh` is true in all three of those cases, which
// tells Play that it is not continuing an earlier play.
AnimationState* AnimationPlayer::Acquire(const void* key, int& index, bool& fresh) {
  fresh = false;
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->key_ == key) {
      index = static_cast<int>(i);
      return states_[i].get();
    }
  }
  fresh = true;
  if (states_.size() >= kReuseStatesAbove) {
    for (size_t i = 0; i < states_.size(); ++i) {
      AnimationState& s = *states_[i];
      // A state that is still fading out shows in the pose, so only one with no weight now and
      // none to come may be taken over. If none qualifies, the list grows past eight.
      if (static_cast<int>(i) == current_ || s.weight_ > 0 || s.targetWeight_ > 0) continue;
      ++s.generation_;  // old handles to this slot now read as missing
      s.key_ = key;
      s.warnedEvents_ = false;
      s.eventsBound_ = false;
      index = static_cast<int>(i);
      return &s;
    }
  }
  std::unique_ptr<AnimationState> made;
  for (size_t i = 0; i < spare_.size() && !made; ++i) {
    if (spare_[i]->key_ != key) continue;
    made = std::move(spare_[i]);
    spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!made) made = std::make_unique<AnimationState>();
  states_.push_back(std::move(made));
  AnimationState* s = states_.back().get();
  s->player_ = this;
  s->key_ = key;
  index = static_cast<int>(states_.size()) - 1;
  return s;
}

// Does much of the allocating for a first play ahead of time: a spare state with its vectors
// reserved, and a slot for each part path not yet known. A key already in states_ or spare_ is
// left alone, so repeating the call costs only the search.
void AnimationPlayer::Prepare(const ClipTransition& transition) {
  if (!transition.clip) return;
  const void* key = &transition;
  for (const auto& s : states_)
    if (s->key_ == key) return;
  for (const auto& s : spare_)
    if (s->key_ == key) return;
  auto s = std::make_unique<AnimationState>();
  s->player_ = this;
  s->key_ = key;
  const AnimationClip& clip = *transition.clip;
  s->slots_[0].trackBinding.reserve(clip.tracks.size());
  s->markKey_.reserve(clip.events.size());
  s->callbackKey_.reserve(transition.Events.Count());
  s->TakeEvents(transition.Events);
  // Part slots by path only: the part itself is looked up, and its rest pose taken, at the first play.
  for (const AnimationTrack& track : clip.tracks) {
    bool known = false;
    for (const Binding& b : bindings_) known = known || b.path == track.path;
    if (known) continue;
    bindings_.push_back(Binding{});
    bindings_.back().path = track.path;
  }
  spare_.push_back(std::move(s));
  // Leaves room for the spares to move into states_ without reallocating: 3 states and 2 spares
  // reserve 8, 7 and 3 reserve 10.
  states_.reserve(std::max(states_.size() + spare_.size(), kReuseStatesAbove));
}

// Returns the slot index for a path, or -1 when the part is not found. An index stays good when
// bindings_ grows, where a pointer would not.
int AnimationPlayer::BindPart(const std::string& path, const AnimationTrack& track, const AnimationClip& clip) {
  int index = -1;
  for (size_t i = 0; i < bindings_.size() && index < 0; ++i)
    if (bindings_[i].path == path) index = static_cast<int>(i);
  if (index < 0) {
    bindings_.push_back(Binding{});
    bindings_.back().path = path;
    index = static_cast<int>(bindings_.size()) - 1;
  }
  Binding& b = bindings_[index];
  if (!b.target) {
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (!t) {
      // The slot is kept, so each later play searches again, but `warned` holds the message back
      // until the part has been found once.
      if (!b.warned) {
        b.warned = true;
        Log::Warningf("Animation clip '{}': no part '{}' below '{}'", clip.name, path, gameObject()->name());
      }
      return -1;
    }
    // A part seen for the first time (or rebuilt since): its pose now is what unanimated channels blend to.
    b.target = t;
    b.warned = false;
    b.restPosition = t->localPosition();
    b.restRotation = t->localRotation();
    b.restScale = t->localScale();
  }
  // The flags add up over clips: once a clip has animated a channel, ApplyPose keeps writing it,
  // which brings it back to rest when the clips now playing leave it alone.
  b.animatesPosition |= track.HasPosition();
  b.animatesRotation |= track.HasRotation();
  b.animatesScale |= track.HasScale();
  return index;
}

// Entry i belongs to track i, which lets ApplyPose go from track to part without comparing paths.
// Every play binds again, so a part that was missing or replaced gets another lookup.
void AnimationPlayer::BindSlot(AnimationState::ClipSlot& slot) {
  const AnimationClip& clip = *slot.clip;
  slot.trackBinding.resize(clip.tracks.size());
  for (size_t i = 0; i < clip.tracks.size(); ++i) slot.trackBinding[i] = BindPart(clip.tracks[i].path, clip.tracks[i], clip);
}

// Makes one state current and sends all the others towards weight 0. A fade of 0.25 s gives every
// state a rate of 1 / 0.25 = 4; without a fade the weights jump to 1 and 0 here.
AnimationStateHandle AnimationPlayer::Begin(AnimationState* state, int index, float fadeDuration, bool keepTime) {
  if (!keepTime) state->Restart();
  state->playing_ = true;
  const float fade = FadeOf(fadeDuration);
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = *states_[i];
    if (&s == state) continue;
    // With a fade the old state keeps playing_ set, so it goes on moving while it fades; only an
    // instant switch stops it outright.
    s.targetWeight_ = 0;
    s.fadeRate_ = fade > 0 ? 1.0f / fade : 0.0f;
    if (fade <= 0) {
      s.weight_ = 0;
      s.playing_ = false;
    }
  }
  state->targetWeight_ = 1;
  state->fadeRate_ = fade > 0 ? 1.0f / fade : 0.0f;
  if (fade <= 0) state->weight_ = 1;
  current_ = index;
  return MakeHandle(index);
}

AnimationStateHandle AnimationPlayer::Play(const ClipTransition& transition) {
  return Play(transition, transition.fadeDuration);
}

AnimationStateHandle AnimationPlayer::Play(const ClipTransition& transition, float fadeDuration) {
  if (!transition.clip) {
    Log::Errorf("Animation on '{}': a transition without a clip was played", gameObject()->name());
    return {};
  }
  // Checked before Acquire, so a refused clip leaves the states and whatever is playing untouched.
  if (!transition.clip->Validate()) return {};
  int index;
  bool fresh;
  AnimationState* s = Acquire(&transition, index, fresh);
  // Asking again for the looping clip that is already current keeps its time, so calling Play
  // every frame does not hold it at the start. A one-shot, a swapped clip or a stopped state
  // starts over. This must be worked out before the fields below are overwritten.
  const bool keepTime = !fresh && index == current_ && !s->mixer_ && s->slots_[0].clip == transition.clip &&
                        transition.clip->loop && s->IsPlaying();
  s->mixer_ = false;
  s->clipCount_ = 1;
  s->slots_[0].clip = transition.clip;
  // A state taken over from a mixer may still hold a second clip.
  s->slots_[1].clip.reset();
  s->looping_ = transition.clip->loop;
  s->SetSpeed(transition.speed);
  s->TakeEvents(transition.Events);
  BindSlot(s->slots_[0]);
  return Begin(s, index, fadeDuration, keepTime);
}

AnimationStateHandle AnimationPlayer::Play(const ClipPtr& clip, float fadeDuration) {
  if (!clip) {
    Log::Errorf("Animation on '{}': an empty clip was played", gameObject()->name());
    return {};
  }
  if (!clip->Validate()) return {};
  int index;
  bool fresh;
  // Keyed by the clip itself, so it gets a state apart from any transition that uses the same
  // clip.
  AnimationState* s = Acquire(clip.get(), index, fresh);
  const bool keepTime = !fresh && index == current_ && !s->mixer_ && s->slots_[0].clip == clip && clip->loop &&
                        s->IsPlaying();
  s->mixer_ = false;
  s->clipCount_ = 1;
  s->slots_[0].clip = clip;
  s->slots_[1].clip.reset();
  s->looping_ = clip->loop;
  s->SetSpeed(1);
  // A bare clip brings no callbacks, so those left from an earlier use of the state are dropped.
  s->Events.Clear();
  BindSlot(s->slots_[0]);
  return Begin(s, index, fadeDuration, keepTime);
}

AnimationStateHandle AnimationPlayer::Play(const LinearMixerTransition& mixer) { return Play(mixer, mixer.fadeDuration); }

AnimationStateHandle AnimationPlayer::Play(const LinearMixerTransition& mixer, float fadeDuration) {
  for (const ClipPtr& c : mixer.clips) {
    if (!c) {
      Log::Errorf("Animation on '{}': a mixer needs two clips", gameObject()->name());
      return {};
    }
    if (!c->Validate()) return {};
  }
  int index;
  bool fresh;
  AnimationState* s = Acquire(&mixer, index, fresh);
  // Unlike a single clip, a mixer keeps its time even when neither clip loops, as long as it is
  // still playing.
  const bool keepTime = !fresh && index == current_ && s->mixer_ && s->IsPlaying();
  // Replaying a mixer keeps the parameter its state has; the default applies only when the state
  // was not already this mixer's.
  if (fresh || !s->mixer_) s->parameter_ = mixer.defaultParameter;
  s->mixer_ = true;
  s->clipCount_ = 2;
  s->slots_[0].clip = mixer.clips[0];
  s->slots_[1].clip = mixer.clips[1];
  s->thresholds_[0] = mixer.thresholds[0];
  s->thresholds_[1] = mixer.thresholds[1];
  s->looping_ = mixer.clips[0]->loop || mixer.clips[1]->loop;
  s->SetSpeed(mixer.speed);
  s->TakeEvents(mixer.Events);
  BindSlot(s->slots_[0]);
  BindSlot(s->slots_[1]);
  return Begin(s, index, fadeDuration, keepTime);
}

// Writes no pose. With every weight at 0 ApplyPose returns early, so the parts stay as last posed
// and do not go back to rest.
void AnimationPlayer::Stop() {
  for (auto& s : states_) {
    s->playing_ = false;
    s->weight_ = 0;
    s->targetWeight_ = 0;
  }
  current_ = -1;
}

void AnimationPlayer::Evaluate(float delta) {
  if (!std::isfinite(delta) || delta < 0) delta = 0;
  Step(delta, Engine::Options().headless);
}

void AnimationPlayer::Step(float delta, bool headless) {
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = *states_[i];
    if (!s.playing_ && s.weight_ <= 0) continue;
    s.Fade(delta);
    if (static_cast<int>(i) != current_) s.Advance(delta, false);
  }
  // The current state advances after the loop, so a change to states_ or current_ made along the
  // way cannot upset the iteration.
  if (AnimationState* cur = currentState()) cur->Advance(delta, true);
  // Weights and times have moved on by now; only the writing of transforms is skipped.
  if (culling == Culling::CullUpdateTransforms && headless) return;
  ApplyPose();
}

// Sums weighted samples per part, gives the weight no track claimed to the rest pose, and divides
// by the total. With weights 0.75 and 0.25, x = 4 in the first clip, no position track in the
// second and a rest x of 2, the result is 0.75 * 4 + 0.25 * 2 = 3.5.
void AnimationPlayer::ApplyPose() {
  float total = 0;
  for (const auto& s : states_) total += s->weight_;
  if (total <= 0) return;
  for (Binding& b : bindings_) {
    b.position = Vec3(0);
    // All zero and not the identity, because this is the start of a sum.
    b.rotation = Quat(0, 0, 0, 0);
    b.scale = Vec3(0);
    b.positionWeight = b.rotationWeight = b.scaleWeight = 0;
  }
  for (const auto& sp : states_) {
    const AnimationState& s = *sp;
    if (s.weight_ <= 0) continue;
    for (int j = 0; j < s.clipCount_; ++j) {
      const float w = s.weight_ * s.MixWeight(j);
      if (w <= 0) continue;
      const AnimationClip& clip = *s.slots_[j].clip;
      // Both clips of a mixer are sampled at the same fraction of their length: 0.5 means 0.4 s in
      // a clip of 0.8 s and 1 s in one of 2 s.
      const float t = s.normalized_ * clip.length;
      const auto& binding = s.slots_[j].trackBinding;
      for (size_t i = 0; i < clip.tracks.size() && i < binding.size(); ++i) {
        if (binding[i] < 0) continue;
        const AnimationTrack& track = clip.tracks[i];
        Binding& b = bindings_[binding[i]];
        if (track.HasPosition()) {
          b.position += track.SamplePosition(t) * w;
          b.positionWeight += w;
        }
        if (track.HasRotation()) {
          Quat q = track.SampleRotation(t);
          // q and -q are the same rotation, but summing them with opposite signs would cancel them
          // out, so each sample is turned to the side of the sum.
          if (glm::dot(b.rotation, q) < 0) q = -q;
          b.rotation = b.rotation + q * w;
          b.rotationWeight += w;
        }
        if (track.HasScale()) {
          b.scale += track.SampleScale(t) * w;
          b.scaleWeight += w;
        }
      }
    }
  }
  for (Binding& b : bindings_) {
    // A slot that Prepare made but no play has bound yet has no flags set, and is passed over.
    if (!b.animatesPosition && !b.animatesRotation && !b.animatesScale) continue;
    Transform* t = b.target.Get();
    if (!t) continue;
    if (b.animatesPosition) {
      // Rounding can push the summed weight slightly above the total, and max keeps the rest share
      // from going negative.
      const float rest = std::max(0.0f, total - b.positionWeight);
      t->SetLocalPosition((b.position + b.restPosition * rest) / total);
    }
    if (b.animatesRotation) {
      const float rest = std::max(0.0f, total - b.rotationWeight);
      Quat q = b.rotation;
      if (rest > 0) {
        Quat r = b.restRotation;
        if (glm::dot(q, r) < 0) r = -r;
        q = q + r * rest;
      }
      const float len = glm::length(q);
      // Dividing by the length also removes the total weight, so no division by `total` is needed.
      // A sum near zero has no usable direction, so the rest rotation stands in.
      t->SetLocalRotation(len > 1e-6f ? q / len : b.restRotation);
    }
    if (b.animatesScale) {
      const float rest = std::max(0.0f, total - b.scaleWeight);
      t->SetLocalScale((b.scale + b.restScale * rest) / total);
    }
  }
}

}  // namespace engine
