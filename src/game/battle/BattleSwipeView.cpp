/*
 * Turns pointer drags into camera movement in two ways. BattleSwipeView reads the pointer on the
 * near plane and shifts the virtual camera's follow offset, while CameraSwipe meets the pointer
 * ray with the ground and translates its own transform. Both note a point on the press and measure
 * movement from it while the button is held.
 */
#include "game/battle/BattleSwipeView.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace game {
namespace {
// The pointer's point on the main camera's near plane.
bool PointerWorldPoint(engine::Vec3& out) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  out = cam->ScreenPointToRay(engine::Input::mousePosition()).origin;
  return true;
}
}  // namespace

void BattleSwipeView::OnCreate() { virtualCamera = GetComponent<engine::VirtualCamera>(); }

engine::Vec3 BattleSwipeView::ClampCamera(const engine::Vec3& target) const {
  engine::Collider* bounds = cameraBounds.Get();
  engine::VirtualCamera* vc = virtualCamera.Get();
  if (!bounds || !vc) return target;
  float h = vc->orthographicSize;
  engine::Camera* cam = engine::Camera::main();
  float w = h * (cam ? cam->Aspect() : 9.0f / 16.0f);
  engine::Bounds b = bounds->bounds();
  engine::Vec3 out = target;
  // Keeps half the visible width inside the bounds: with x from -10 to 10, h 5 and no main camera,
  // w is 2.8125 and x stays within -7.1875 to 7.1875.
  float minX = b.min().x + w, maxX = b.max().x - w;
  float minZ = b.min().y + h, maxZ = b.max().y - h;
  // std::clamp needs a low end not above its high end, so a view wider than the bounds is centred
  // instead.
  out.x = minX <= maxX ? std::clamp(out.x, minX, maxX) : (minX + maxX) / 2;
  out.z = minZ <= maxZ ? std::clamp(out.z, minZ, maxZ) : (minZ + maxZ) / 2;
  return out;
}

void BattleSwipeView::OnUpdate() {
  engine::VirtualCamera* vc = virtualCamera.Get();
  if (!vc) return;
  if (engine::Input::GetMouseButtonDown(0)) PointerWorldPoint(dragOrigin);
  if (!engine::Input::GetMouseButton(0)) return;
  engine::Vec3 p;
  if (!PointerWorldPoint(p)) return;
  vc->followOffset = ClampCamera(vc->followOffset + (dragOrigin - p) * swipeSpeed);
}

bool CameraSwipe::GroundPoint(engine::Vec3& out) const {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return false;
  engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
  if (std::abs(ray.direction.y) < 1e-6f) return false;
  // The ground is the plane y = 0: an origin at height 10 and a direction y of -0.5 give t = 20. A
  // negative t means the plane lies behind the ray.
  float t = -ray.origin.y / ray.direction.y;
  if (t < 0) return false;
  out = ray.GetPoint(t);
  return true;
}

void CameraSwipe::OnUpdate() {
  if (engine::Input::GetMouseButtonDown(0)) {
    engine::Vec3 hit;
    if (GroundPoint(hit)) {
      draging = true;
      lastTouchPosition = hit;
    }
  }
  if (draging && engine::Input::GetMouseButton(0)) {
    engine::Vec3 hit;
    if (GroundPoint(hit)) {
      transform()->Translate(-(hit - lastTouchPosition) * 0.3f);
      lastTouchPosition = hit;
    }
  }
  if (engine::Input::GetMouseButtonUp(0)) draging = false;
}

}  // namespace game
