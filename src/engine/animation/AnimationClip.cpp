/*
 * Keeps keys and event marks in time order as they are added, and samples a track by finding the
 * two keys around a time and blending them. Positions and scales blend in a straight line and
 * rotations by slerp, with the blend factor eased first for smooth tracks. Sampling needs at least
 * one key in the channel, so HasPosition() and its siblings must be asked first.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <typename Key>
void InsertSorted(std::vector<Key>& keys, const Key& key) {
  // upper_bound places a key after those with an equal time: adding 0.5 to keys at 0, 0.5 and 1
  // inserts at index 2. Two keys at one time therefore make a jump, from the one added first to
  // the one added last.
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const Key& k) { return t < k.time; });
  keys.insert(at, key);
}

// Index of the last key at or before `time` and the blend factor towards the next one.
template <typename Key>
size_t Segment(const std::vector<Key>& keys, float time, Interpolation interpolation, float& t) {
  t = 0;
  // Besides holding the end values, these two returns ensure that the search below finds a key on
  // either side of `time`, so both i and i + 1 are valid there.
  if (time <= keys.front().time) return 0;
  if (time >= keys.back().time) return keys.size() - 1;
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.time; });
  size_t i = static_cast<size_t>(next - keys.begin()) - 1;
  float span = keys[i + 1].time - keys[i].time;
  t = span > 0 ? (time - keys[i].time) / span : 1.0f;
  // Smoothstep: 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay as they are.
  if (interpolation == Interpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
  return i;
}

Vec3 SampleVec3(const std::vector<Vec3Key>& keys, float time, Interpolation interpolation) {
  float t;
  size_t i = Segment(keys, time, interpolation, t);
  if (t <= 0 || i + 1 >= keys.size()) return keys[i].value;
  return keys[i].value + (keys[i + 1].value - keys[i].value) * t;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

template <typename Key>
bool KeysFinite(const std::vector<Key>& keys) {
  for (const Key& k : keys)
    if (!std::isfinite(k.time) || !Finite(k.value)) return false;
  return true;
}

}  // namespace

AnimationTrack& AnimationTrack::AddPosition(float time, const Vec3& value) {
  InsertSorted(position, Vec3Key{time, value});
  return *this;
}

AnimationTrack& AnimationTrack::AddRotation(float time, const Quat& value) {
  // Normalised on entry because slerp expects unit quaternions.
  InsertSorted(rotation, QuatKey{time, glm::normalize(value)});
  return *this;
}

AnimationTrack& AnimationTrack::AddScale(float time, const Vec3& value) {
  InsertSorted(scale, Vec3Key{time, value});
  return *this;
}

Vec3 AnimationTrack::SamplePosition(float time) const { return SampleVec3(position, time, interpolation); }
Vec3 AnimationTrack::SampleScale(float time) const { return SampleVec3(scale, time, interpolation); }

Quat AnimationTrack::SampleRotation(float time) const {
  float t;
  size_t i = Segment(rotation, time, interpolation, t);
  if (t <= 0 || i + 1 >= rotation.size()) return rotation[i].value;
  return glm::slerp(rotation[i].value, rotation[i + 1].value, t);  // the short way round
}

AnimationTrack& AnimationClip::Track(std::string_view path) {
  for (auto& t : tracks)
    if (t.path == path) return t;
  // Growing the vector can move the tracks, so a reference from an earlier Track() call may not
  // outlive the adding of a new path.
  tracks.push_back(AnimationTrack{});
  tracks.back().path = std::string(path);
  return tracks.back();
}

const AnimationTrack* AnimationClip::FindTrack(std::string_view path) const {
  for (auto& t : tracks)
    if (t.path == path) return &t;
  return nullptr;
}

AnimationClip& AnimationClip::AddEvent(std::string eventName, float normalizedTime) {
  auto at = std::upper_bound(events.begin(), events.end(), normalizedTime,
                             [](float t, const AnimationEventMark& e) { return t < e.normalizedTime; });
  events.insert(at, AnimationEventMark{std::move(eventName), normalizedTime});
  return *this;
}

bool AnimationClip::Validate() const {
  // NaN fails every ordered comparison, so `length <= 0` alone would let it pass; the same holds
  // for the event times below.
  if (!std::isfinite(length) || length <= 0) {
    Log::Errorf("Animation clip '{}': length must be a positive number of seconds, got {}", name, length);
    return false;
  }
  for (const auto& e : events) {
    if (!std::isfinite(e.normalizedTime) || e.normalizedTime < 0 || e.normalizedTime > 1) {
      Log::Errorf("Animation clip '{}': event '{}' at {} is outside the clip (0 to 1)", name, e.name, e.normalizedTime);
      return false;
    }
  }
  for (const auto& t : tracks) {
    if (!KeysFinite(t.position) || !KeysFinite(t.rotation) || !KeysFinite(t.scale)) {
      Log::Errorf("Animation clip '{}': track '{}' has a key that is not a finite number", name, t.path);
      return false;
    }
  }
  return true;
}

}  // namespace engine
