#pragma once
// A camera pose and lens as plain data: what a virtual camera asks for and what the brain blends.
#include "engine/Math.h"

namespace engine {

struct CameraState {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half height, for orthographic cameras
};

// `t` in [0, 1]: 0 gives `from`, 1 gives `to`; rotation takes the shorter arc.
CameraState Blend(const CameraState& from, const CameraState& to, float t);

}  // namespace engine
