/*
 * Works out the pose and lens a shot asks for, and keeps the shared list of enabled shots.
 * Enabling a shot stamps it and moves it to the end of that list. OnLateUpdate then advances a
 * damped copy of the follow target's position, which State reads without changing anything.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/camera/CameraRigSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::vector<Handle<VirtualCamera>>& Registry() {
  static std::vector<Handle<VirtualCamera>> cameras;
  return cameras;
}
uint64_t nextStamp = 0;
}  // namespace

CameraState Blend(const CameraState& from, const CameraState& to, float t) {
  t = math::Clamp01(t);
  CameraState s;
  s.position = from.position + (to.position - from.position) * t;
  s.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, t));
  s.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * t;
  s.orthographicSize = from.orthographicSize + (to.orthographicSize - from.orthographicSize) * t;
  return s;
}

CameraState VirtualCamera::State() const {
  CameraState s;
  const Transform* own = transform();
  const Transform* target = follow.Get();
  if (target) {
    // Before the first late update after enabling there is no damped point yet, so the target's
    // own position is used.
    Vec3 at = followDamping > 0 && followPointSet_ ? followPoint_ : target->position();
    s.position = at + followOffset;
  } else {
    s.position = own->position();
  }
  s.rotation = own->rotation();
  if (const Transform* look = lookAt.Get()) {
    Vec3 dir = look->position() - s.position;
    // Closer than about 1e-5 units there is no usable direction, so the shot's own rotation stays.
    if (glm::dot(dir, dir) > 1e-10f) s.rotation = math::LookRotation(dir, math::Up);
  }
  s.fieldOfView = fieldOfView;
  s.orthographicSize = orthographicSize;
  return s;
}

// Returns the shared list itself, so enabling or disabling a shot while walking it changes the
// vector underfoot.
const std::vector<Handle<VirtualCamera>>& VirtualCamera::Enabled() {
  auto& r = Registry();
  std::erase_if(r, [](const Handle<VirtualCamera>& h) { return h.IsMissing(); });
  return r;
}

void VirtualCamera::OnCreate() { CameraRigSystem::Ensure(); }

void VirtualCamera::OnLateUpdate() {
  const Transform* target = follow.Get();
  if (!target || followDamping <= 0) {
    followPointSet_ = false;
    return;
  }
  if (!followPointSet_) {
    followPoint_ = target->position();
    followPointSet_ = true;
    return;
  }
  // Exponential catch-up, the same at any frame rate: 3 time constants close 95% of the gap.
  float k = 1.0f - std::exp(-3.0f * Time::deltaTime() / followDamping);
  followPoint_ += (target->position() - followPoint_) * k;
}

void VirtualCamera::OnEnable() {
  followPointSet_ = false;
  // Counting starts at 1, which leaves 0 for a shot that was never enabled.
  enableStamp_ = ++nextStamp;
  auto& r = Registry();
  // Dropping an old entry first keeps each shot in the list once and in enabling order.
  std::erase_if(r, [this](const Handle<VirtualCamera>& h) { return h.IsMissing() || h.Get() == this; });
  r.emplace_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase_if(Registry(), [this](const Handle<VirtualCamera>& h) { return h.IsMissing() || h.Get() == this; });
}

}  // namespace engine
