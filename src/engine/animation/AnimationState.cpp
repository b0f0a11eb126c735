#include "engine/animation/AnimationState.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimationPlayer.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {
// More passes than this in one frame (a tiny looping clip at a huge speed) raise no further events.
constexpr int kMaxPassesPerAdvance = 64;

// std::floor for the small times of a state: a cast and a compare instead of the general sequence (the
// same value; beyond +-1e9, and for NaN, the general one).
double Floor(double x) {
  if (!(std::fabs(x) < 1e9)) return std::floor(x);
  const double t = static_cast<double>(static_cast<int64_t>(x));
  return t > x ? t - 1 : t;
}
}  // namespace

float AnimationState::MixerLength() const {
  const float a = slots_[0].clip ? slots_[0].clip->length : 0.0f;
  const float b = slots_[1].clip ? slots_[1].clip->length : 0.0f;
  return a + (b - a) * MixWeight(1);
}

float AnimationState::MixWeight(int slot) const {
  if (!mixer_) return slot == 0 ? 1.0f : 0.0f;
  const float p = math::InverseLerp(thresholds_[0], thresholds_[1], parameter_);
  return slot == 1 ? p : 1.0f - p;
}

bool AnimationState::IsCurrent() const {
  return player_ && player_->current_ >= 0 && player_->states_[player_->current_].get() == this;
}

void AnimationState::SetNormalizedTime(float normalized) {
  if (!std::isfinite(normalized)) normalized = 0;
  if (looping_) {
    normalized -= std::floor(normalized);
  } else {
    normalized = math::Clamp01(normalized);
  }
  normalized_ = normalized;
  ended_ = false;
  includeStart_ = true;
  ++playSerial_;
}

void AnimationState::SetTime(float seconds) {
  const float len = length();
  SetNormalizedTime(len > 0 ? seconds / len : 0.0f);
}

void AnimationState::SetSpeed(float speed) { speed_ = std::isfinite(speed) ? speed : 0.0f; }

void AnimationState::Restart() {
  normalized_ = (speed_ < 0 && !looping_) ? 1.0f : 0.0f;
  ended_ = false;
  playing_ = true;
  includeStart_ = true;
  ++playSerial_;
}

bool AnimationState::Still(uint32_t serial) const {
  return playSerial_ == serial && IsCurrent() && player_->IsLive();
}

void AnimationState::BindEvents() {
  const AnimationClip* c = mixer_ ? nullptr : slots_[0].clip.get();
  static const std::vector<AnimationEventMark> kNone;
  const auto& marks = c ? c->events : kNone;
  markKey_.resize(marks.size());
  for (size_t m = 0; m < marks.size(); ++m) {
    size_t first = 0;
    while (marks[first].name != marks[m].name) ++first;
    markKey_[m] = static_cast<int>(first);
  }
  const auto& callbacks = Events.bindings();
  callbackKey_.resize(callbacks.size());
  for (size_t i = 0; i < callbacks.size(); ++i) {
    int key = -1;
    for (size_t m = 0; m < marks.size() && key < 0; ++m)
      if (marks[m].name == callbacks[i].name) key = static_cast<int>(m);
    callbackKey_[i] = key;
    if (key < 0 && !warnedEvents_) {
      warnedEvents_ = true;
      Log::Warningf("Animation on '{}': clip '{}' has no event named '{}'", player_->gameObject()->name(),
                    slots_[0].clip ? slots_[0].clip->name : std::string(), callbacks[i].name);
    }
  }
  boundVersion_ = Events.version();
  eventsBound_ = true;
}

void AnimationState::TakeEvents(const AnimationEvents& from) {
  if (eventsSource_ != from.version() || eventsCopy_ != Events.version()) {
    Events = from;
    eventsSource_ = from.version();
    eventsCopy_ = Events.version();
  } else {
    Events.OnEnd = from.OnEnd;  // may have been replaced for the last play only
  }
  eventsBound_ = false;  // the clip may have changed: marks are matched to callbacks again
}

bool AnimationState::RaiseMarks(double fromN, double toN, bool forward, bool includeFrom) {
  if (mixer_ || Events.Count() == 0) return true;
  if (!eventsBound_ || boundVersion_ != Events.version()) BindEvents();
  const auto& marks = slots_[0].clip->events;
  const int markCount = static_cast<int>(marks.size());
  if (markCount == 0) return true;
  const uint32_t serial = playSerial_;

  // Raises every callback bound to mark m; false when a callback changed the player.
  auto fire = [&](int m) {
    const size_t count = Events.Count();
    for (size_t i = 0; i < count && i < Events.Count(); ++i) {
      if (eventsBound_ && boundVersion_ != Events.version()) BindEvents();
      if (i >= callbackKey_.size() || callbackKey_[i] != markKey_[m]) continue;
      AnimationEvents::Callback fn = Events.bindings()[i].fn;  // the callback may drop itself
      if (fn) fn();
      if (!Still(serial)) return false;
    }
    return true;
  };

  const int firstPass = looping_ ? static_cast<int>(Floor(fromN)) : 0;
  const int lastPass = looping_ ? static_cast<int>(Floor(toN)) : 0;
  if (forward) {
    for (int k = firstPass; k <= lastPass && k - firstPass < kMaxPassesPerAdvance; ++k) {
      for (int m = 0; m < markCount; ++m) {
        const double at = k + static_cast<double>(marks[m].normalizedTime);
        if ((at > fromN || (includeFrom && at == fromN)) && at <= toN && !fire(m)) return false;
      }
    }
  } else {
    for (int k = firstPass; k >= lastPass && firstPass - k < kMaxPassesPerAdvance; --k) {
      for (int m = markCount - 1; m >= 0; --m) {
        const double at = k + static_cast<double>(marks[m].normalizedTime);
        if ((at < fromN || (includeFrom && at == fromN)) && at >= toN && !fire(m)) return false;
      }
    }
  }
  return true;
}

void AnimationState::Advance(float delta, bool raiseEvents) {
  if (!playing_ || ended_) return;
  const float len = length();
  if (len <= 0) return;
  const double dn = static_cast<double>(delta) * speed_ / len;
  if (dn == 0 || !std::isfinite(dn)) return;
  const bool forward = dn > 0;
  const bool includeFrom = includeStart_;
  includeStart_ = false;
  const double from = normalized_;
  double to = from + dn;
  bool reachedEnd = false;
  // Marks are checked up to the time as stored, the next advance's start: checked up to the unrounded
  // time, a mark between it and the stored value would be skipped by both advances.
  if (!looping_) {
    if (to >= 1) {
      to = 1;
      reachedEnd = forward;
    } else if (to <= 0) {
      to = 0;
      reachedEnd = !forward;
    }
    normalized_ = static_cast<float>(to);
    to = normalized_;
  } else {
    const double pass = Floor(to);
    normalized_ = static_cast<float>(to - pass);
    if (normalized_ >= 1.0f) normalized_ = 0.0f;
    to = normalized_ == 0.0f && to - pass > 0.5 ? pass + 1 : pass + normalized_;
  }
  if (reachedEnd) ended_ = true;
  if (!raiseEvents) return;
  const uint32_t serial = playSerial_;
  // A mixer or a state without callbacks has no marks to raise.
  if (!mixer_ && Events.Count() > 0 && !RaiseMarks(from, to, forward, includeFrom)) return;
  if (reachedEnd && Events.OnEnd) {
    AnimationEvents::Callback fn = Events.OnEnd;
    fn();
    (void)Still(serial);
  }
}

AnimationState* AnimationStateHandle::Get() const {
  AnimationPlayer* p = player_.Get();
  if (!p || index_ < 0 || index_ >= static_cast<int>(p->states_.size())) return nullptr;
  AnimationState* s = p->states_[index_].get();
  return s->generation_ == generation_ ? s : nullptr;
}

}  // namespace engine
