/*
 * Solves for the distance along the camera's ray at which its height becomes zero.
 */
#include "game/foundation/HitGroundUtl.h"

#include "engine/render/Camera.h"

#include <cmath>

namespace foundation {

bool HitGroundUtl::HitGroundWithMainCamera(const engine::Vec2& touchPosition, engine::Vec3& hitPosition) {
  hitPosition = engine::Vec3(0, 0, 0);
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay(touchPosition);
  const float along = glm::dot(ray.direction, engine::math::Up);
  if (std::fabs(along) < 1e-6f) return false;
  // An origin height of 10 and a direction height of -0.5 give 20; a negative result lies behind
  // the ray's start.
  const float distance = -glm::dot(ray.origin, engine::math::Up) / along;
  if (distance < 0) return false;
  hitPosition = ray.GetPoint(distance);
  return true;
}

}  // namespace foundation
