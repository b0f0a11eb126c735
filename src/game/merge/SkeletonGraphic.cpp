/*
 * Plays named animations on independent tracks by recomputing the pose from each track's time on
 * every update. SetAnimation and AddAnimation fill a track, OnUpdate advances its clock and moves
 * on to queued entries, and Apply turns the time into a scale for the graphic itself and a sampled
 * key for each bone. Bones are posed relative to the rest pose stored on first use, so nothing
 * adds up from frame to frame. Tracks hold indices into the animations list, so it must not be
 * reordered or shortened during play. Where two tracks move the same thing, the later one wins.
 */
#include "game/merge/SkeletonGraphic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
// Has static lifetime because CurrentAnimation returns a reference and needs something to refer to
// when a track is idle.
const std::string kNone;

// Ease curve that is flat at both ends: 0.25 gives 0.0625 * 2.5, about 0.16, and 0.5 gives 0.5.
float Smooth(float u) { return u * u * (3 - 2 * u); }

// The pose of a timeline at `time`: held before the first key and after the last, eased in between.
BoneKey Sample(const std::vector<BoneKey>& keys, float time) {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  for (size_t i = 1; i < keys.size(); ++i) {
    const BoneKey& b = keys[i];
    // Relies on the keys being in time order: the first key not earlier than the time ends the
    // span and its predecessor starts it. With keys at 0 and 1 second, time 0.25 takes about 16 %
    // of the second key.
    if (time > b.time) continue;
    const BoneKey& a = keys[i - 1];
    float span = b.time - a.time;
    float u = span > 0 ? Smooth((time - a.time) / span) : 1;
    BoneKey k;
    k.time = time;
    k.offset = a.offset + (b.offset - a.offset) * u;
    k.angle = a.angle + (b.angle - a.angle) * u;
    k.scale = a.scale + (b.scale - a.scale) * u;
    k.alpha = a.alpha + (b.alpha - a.alpha) * u;
    return k;
  }
  return keys.back();
}
}  // namespace

int SkeletonGraphic::Find(const std::string& name) const {
  for (size_t i = 0; i < animations.size(); ++i)
    if (animations[i].name == name) return static_cast<int>(i);
  return -1;
}

bool SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loop) {
  int index = Find(name);
  if (!ValidTrack(track) || index < 0) {
    engine::Log::Warningf("{}: no animation \"{}\" on track {}", this->name(), name, track);
    return false;
  }
  Track& t = tracks[static_cast<size_t>(track)];
  // An unknown name or track has returned by now, so a failed call leaves the current play and its
  // queue untouched.
  t.current = {index, loop, 0};
  t.time = 0;
  t.queued = 0;
  // Shows the first pose right away instead of waiting for the next update.
  Apply(t);
  return true;
}

bool SkeletonGraphic::AddAnimation(int track, const std::string& name, bool loop, float delay) {
  int index = Find(name);
  if (!ValidTrack(track) || index < 0) {
    engine::Log::Warningf("{}: no animation \"{}\" on track {}", this->name(), name, track);
    return false;
  }
  Track& t = tracks[static_cast<size_t>(track)];
  // An idle track has nothing to wait for, so the animation starts at once and the delay is not
  // used.
  if (t.current.animation < 0) return SetAnimation(track, name, loop);
  if (t.queued >= QueueCapacity) {
    engine::Log::Warningf("{}: queue of track {} is full", this->name(), track);
    return false;
  }
  t.queue[static_cast<size_t>(t.queued++)] = {index, loop, delay};
  return true;
}

void SkeletonGraphic::SetSkin(const std::string& name) {
  // The name is kept even if no skin matches; the graphic's colour then stays as it was.
  skin = name;
  for (const SkeletonSkin& s : skins) {
    if (s.name != name) continue;
    if (auto* g = GetComponent<engine::Graphic>()) g->color = s.color;
    return;
  }
}

const std::string& SkeletonGraphic::CurrentAnimation(int track) const {
  if (!ValidTrack(track)) return kNone;
  int index = tracks[static_cast<size_t>(track)].current.animation;
  return index < 0 ? kNone : animations[static_cast<size_t>(index)].name;
}

float SkeletonGraphic::TrackTime(int track) const { return ValidTrack(track) ? tracks[static_cast<size_t>(track)].time : 0; }

bool SkeletonGraphic::IsComplete(int track) const {
  if (!ValidTrack(track)) return false;
  const Track& t = tracks[static_cast<size_t>(track)];
  // While entries are queued the track is not complete, however far the current animation has run.
  if (t.current.animation < 0 || t.queued > 0) return false;
  return t.time >= animations[static_cast<size_t>(t.current.animation)].duration;
}

void SkeletonGraphic::OnUpdate() {
  // A negative time scale counts as 0, so tracks cannot run backwards.
  const float dt = engine::Time::deltaTime() * std::max(0.0f, timeScale);
  for (Track& t : tracks) {
    if (t.current.animation < 0) continue;
    t.time += dt;
    const float length = animations[static_cast<size_t>(t.current.animation)].duration;
    // Track time is not wrapped for loops, so a looping animation also gives way after its first
    // pass. With a duration of 0.5 and a delay of 0.2 the queued entry takes over at 0.7 seconds.
    if (t.queued > 0 && t.time >= length + t.queue[0].delay) {
      t.current = t.queue[0];
      for (int i = 1; i < t.queued; ++i) t.queue[static_cast<size_t>(i - 1)] = t.queue[static_cast<size_t>(i)];
      --t.queued;
      t.time = 0;
    }
    Apply(t);
  }
}

void SkeletonGraphic::Apply(const Track& track) {
  if (track.current.animation < 0) return;
  const SkeletonAnimation& a = animations[static_cast<size_t>(track.current.animation)];
  // A duration of zero or less is replaced by 1 to keep the divisions below valid.
  float length = a.duration > 0 ? a.duration : 1.0f;
  // Loops wrap and single plays hold their last pose: at 1.2 seconds with length 0.5, a loop is at
  // 0.2 and a single play at 0.5.
  float local = track.current.loop ? std::fmod(track.time, length) : std::min(track.time, length);
  float u = local / length;
  float s = 1;
  switch (a.motion) {
    // Grows past full size and settles back: scale 0.575 at u = 0.35, a peak of 1.15 at 0.7, and 1
    // at the end.
    case RibbonMotion::PopIn: s = u < 0.7f ? u / 0.7f * 1.15f : 1.15f - (u - 0.7f) / 0.3f * 0.15f; break;
    case RibbonMotion::Breathe: s = 1.0f + 0.04f * std::sin(u * 6.2831853f); break;
    case RibbonMotion::Shrink: s = 1.0f - u; break;
    case RibbonMotion::Still: break;
  }
  if (a.motion != RibbonMotion::Still) transform()->SetLocalScale(engine::Vec3(s, s, 1));
  for (const BoneTimeline& timeline : a.timelines) ApplyTimeline(timeline, local);
}

SkeletonGraphic::Bone* SkeletonGraphic::ResolveBone(const std::string& name) {
  for (Bone& b : bones_)
    if (b.name == name) return b.transform ? &b : nullptr;
  // First use: find the child and remember its rest pose. Later plays reuse it.
  Bone bone;
  bone.name = name;
  engine::Transform* t = transform()->Find(name);
  if (!t) {
    engine::Log::Warningf("{}: no bone \"{}\"", this->name(), name);
    // The failed lookup is stored too, so the warning appears once and the child is not searched
    // for on every frame.
    bones_.push_back(std::move(bone));
    return nullptr;
  }
  bone.transform = t;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
    bone.restPosition = engine::Vec3(rect->anchoredPosition(), 0);
  } else {
    bone.restPosition = t->localPosition();
  }
  bone.restRotation = t->localRotation();
  bone.restScale = t->localScale();
  if (auto* g = t->gameObject()->GetComponent<engine::Graphic>()) {
    bone.restAlpha = g->color.a;
  } else if (auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>()) {
    bone.restAlpha = group->alpha;
  }
  bones_.push_back(std::move(bone));
  // The pointer is good only until the next bone is added, since growing the vector may move its
  // elements.
  return &bones_.back();
}

void SkeletonGraphic::ApplyTimeline(const BoneTimeline& timeline, float time) {
  Bone* bone = ResolveBone(timeline.bone);
  if (!bone) return;
  engine::Transform* t = bone->transform.Get();
  BoneKey k = Sample(timeline.keys, time);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
    rect->SetAnchoredPosition(engine::Vec2(bone->restPosition) + k.offset);
  } else {
    t->SetLocalPosition(bone->restPosition + engine::Vec3(k.offset, 0));
  }
  t->SetLocalRotation(glm::angleAxis(glm::radians(k.angle), engine::Vec3(0, 0, 1)) * bone->restRotation);
  t->SetLocalScale(bone->restScale * engine::Vec3(k.scale, 1));
  // Must prefer the graphic over the canvas group, as ResolveBone does, because the rest alpha was
  // read from that one. A rest alpha of 0.8 with a key alpha of 0.5 gives 0.4.
  if (auto* g = t->gameObject()->GetComponent<engine::Graphic>()) {
    g->color.a = bone->restAlpha * k.alpha;
  } else if (auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>()) {
    group->alpha = bone->restAlpha * k.alpha;
  }
}

}  // namespace game
