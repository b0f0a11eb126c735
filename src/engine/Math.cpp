/*
 * Converts between quaternions and Euler angles in degrees, and builds rotations from directions
 * or an axis.
 */
#include "engine/Math.h"

namespace engine::math {

Quat Euler(const Vec3& d) {
  Quat qy = glm::angleAxis(d.y * Deg2Rad, Vec3(0, 1, 0));
  Quat qx = glm::angleAxis(d.x * Deg2Rad, Vec3(1, 0, 0));
  Quat qz = glm::angleAxis(d.z * Deg2Rad, Vec3(0, 0, 1));
  return qy * qx * qz;
}

Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

Vec3 ToEuler(const Quat& qIn) {
  // Inverse of Euler() above (Y * X * Z order), results in [0, 360).
  Quat q = glm::normalize(qIn);
  Mat4 m = glm::mat4_cast(q);
  float sx = -m[2][1];
  // Rounding can push the sine slightly past 1, where asin gives NaN.
  sx = sx > 1 ? 1 : (sx < -1 ? -1 : sx);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Near x = ±90 degrees, yaw and roll turn about the same axis, so yaw takes both: (90, 30, 10)
    // returns as about (90, 20, 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // Turns -0.0001, wrapped to 359.9999, into 0.
    if (deg >= 359.9995f) deg = 0;
    return deg;
  };
  return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  if (glm::dot(forward, forward) < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = glm::normalize(forward);
  Vec3 r = glm::cross(up, f);
  // Up is parallel to forward here; with both along Y, right becomes Z.
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vec3(1, 0, 0), f);
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * Deg2Rad, glm::normalize(axis)); }

}  // namespace engine::math
