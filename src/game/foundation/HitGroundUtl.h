#pragma once
// Picks the ground under a screen point: the main camera's ray against the plane y = 0.
#include "engine/Math.h"

namespace foundation {

class HitGroundUtl {
 public:
  // True with the hit point in hitPosition; false with the zero vector when there is no main camera,
  // the ray runs parallel to the ground or the ground lies behind the camera.
  static bool HitGroundWithMainCamera(const engine::Vec2& touchPosition, engine::Vec3& hitPosition);
};

}  // namespace foundation
