#pragma once
// A clip: keyframed local transform tracks on named parts below the animated root, plus named events at
// normalised times. Plain data, shared between players through std::shared_ptr<const AnimationClip>.
//
//   auto clip = std::make_shared<AnimationClip>("attack", 0.8f, false);
//   AnimationTrack& hand = clip->Track("body/hand");
//   hand.AddEuler(0, {0, 0, 0}).AddEuler(0.4f, {-90, 0, 0}).AddEuler(0.8f, {0, 0, 0});
//   clip->AddEvent("Hit", 0.5f);
//
// Keys of a track are kept sorted by time. Outside its keys a track holds its first or last value.
#include "engine/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Interpolation : unsigned char {
  Linear,  // straight lines between keys
  Smooth,  // eased in and out at every key (zero slope at the keys)
};

struct Vec3Key {
  float time = 0;
  Vec3 value{0, 0, 0};
};

struct QuatKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
};

struct AnimationTrack {
  std::string path;  // below the animated root: "" is the root itself, "body/hand" a nested part
  Interpolation interpolation = Interpolation::Linear;
  std::vector<Vec3Key> position;
  std::vector<QuatKey> rotation;
  std::vector<Vec3Key> scale;

  AnimationTrack& AddPosition(float time, const Vec3& value);
  AnimationTrack& AddRotation(float time, const Quat& value);
  AnimationTrack& AddEuler(float time, const Vec3& degrees) { return AddRotation(time, math::Euler(degrees)); }
  AnimationTrack& AddScale(float time, const Vec3& value);
  AnimationTrack& SetInterpolation(Interpolation i) {
    interpolation = i;
    return *this;
  }

  bool HasPosition() const { return !position.empty(); }
  bool HasRotation() const { return !rotation.empty(); }
  bool HasScale() const { return !scale.empty(); }
  Vec3 SamplePosition(float time) const;
  Quat SampleRotation(float time) const;
  Vec3 SampleScale(float time) const;
};

struct AnimationEventMark {
  std::string name;
  float normalizedTime = 0;  // 0 at the start of a pass, 1 at its end
};

struct AnimationClip {
  AnimationClip() = default;
  AnimationClip(std::string name_, float length_, bool loop_) : name(std::move(name_)), length(length_), loop(loop_) {}

  std::string name;
  float length = 1;  // seconds of one pass
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEventMark> events;  // sorted by normalised time

  // The track of that part, made on first use.
  AnimationTrack& Track(std::string_view path);
  const AnimationTrack* FindTrack(std::string_view path) const;
  // Adds an event, keeping the list sorted (an event added at a time already used goes after it).
  AnimationClip& AddEvent(std::string eventName, float normalizedTime);

  // True when the clip can be played: a positive finite length, events within [0, 1], finite keys.
  // Otherwise logs an error naming the clip and what is wrong.
  bool Validate() const;
};

}  // namespace engine
