#include "game/merge/SkeletonGraphic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {
const std::string kNone;
}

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
  t.current = {index, loop, 0};
  t.time = 0;
  t.queued = 0;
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
  if (t.current.animation < 0) return SetAnimation(track, name, loop);
  if (t.queued >= QueueCapacity) {
    engine::Log::Warningf("{}: queue of track {} is full", this->name(), track);
    return false;
  }
  t.queue[static_cast<size_t>(t.queued++)] = {index, loop, delay};
  return true;
}

void SkeletonGraphic::SetSkin(const std::string& name) {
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

void SkeletonGraphic::OnUpdate() {
  const float dt = engine::Time::deltaTime();
  for (Track& t : tracks) {
    if (t.current.animation < 0) continue;
    t.time += dt;
    const float length = animations[static_cast<size_t>(t.current.animation)].duration;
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
  float length = a.duration > 0 ? a.duration : 1.0f;
  float u = track.current.loop ? std::fmod(track.time, length) / length : std::min(track.time / length, 1.0f);
  float s = 1;
  switch (a.motion) {
    case RibbonMotion::PopIn: s = u < 0.7f ? u / 0.7f * 1.15f : 1.15f - (u - 0.7f) / 0.3f * 0.15f; break;
    case RibbonMotion::Breathe: s = 1.0f + 0.04f * std::sin(u * 6.2831853f); break;
    case RibbonMotion::Shrink: s = 1.0f - u; break;
  }
  transform()->SetLocalScale(engine::Vec3(s, s, 1));
}

}  // namespace game
