#include "engine/camera/VirtualCamera.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/camera/CameraRigSystem.h"

#include <algorithm>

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
  s.position = target ? target->position() + followOffset : own->position();
  s.rotation = own->rotation();
  if (const Transform* look = lookAt.Get()) {
    Vec3 dir = look->position() - s.position;
    if (glm::dot(dir, dir) > 1e-10f) s.rotation = math::LookRotation(dir, math::Up);
  }
  s.fieldOfView = fieldOfView;
  s.orthographicSize = orthographicSize;
  return s;
}

const std::vector<Handle<VirtualCamera>>& VirtualCamera::Enabled() {
  auto& r = Registry();
  std::erase_if(r, [](const Handle<VirtualCamera>& h) { return h.IsMissing(); });
  return r;
}

void VirtualCamera::OnCreate() { CameraRigSystem::Ensure(); }

void VirtualCamera::OnEnable() {
  enableStamp_ = ++nextStamp;
  auto& r = Registry();
  std::erase_if(r, [this](const Handle<VirtualCamera>& h) { return h.IsMissing() || h.Get() == this; });
  r.emplace_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase_if(Registry(), [this](const Handle<VirtualCamera>& h) { return h.IsMissing() || h.Get() == this; });
}

}  // namespace engine
