/*
 * Finds the point of a collider shape nearest to a given point, and the world box that encloses
 * the shape, by branching on its kind. ClosestPoint and WorldBounds keep no state; the caller
 * supplies the centre and rotation. Round shapes reduce to a point or segment plus a radius, while
 * a box is clamped in its own axes.
 */
#include "engine/physics/ShapeMath.h"

#include <algorithm>
#include <cmath>

namespace engine::shape {
namespace {
constexpr float kFar = 1e7f;

Vec3 AxisVector(int axis) {
  Vec3 v{0, 0, 0};
  // Out-of-range axes are clamped, so -1 gives x and 7 gives z rather than a write outside the
  // vector.
  v[std::clamp(axis, 0, 2)] = 1;
  return v;
}
}  // namespace

Vec3 ClosestPoint(const ShapeGeometry& g, const Vec3& center, const Quat& rotation, const Vec3& point) {
  switch (g.kind) {
    case ShapeKind::Box: {
      Vec3 local = glm::inverse(rotation) * (point - center);
      Vec3 clamped = glm::clamp(local, -g.halfExtents, g.halfExtents);
      return center + rotation * clamped;
    }
    case ShapeKind::Sphere: {
      Vec3 d = point - center;
      float len = glm::length(d);
      // Returning here also keeps a zero length out of the division below.
      if (len <= g.radius) return point;
      return center + d * (g.radius / len);
    }
    case ShapeKind::Capsule: {
      Vec3 axis = rotation * AxisVector(g.axis);
      // Past the ends t sticks to an end centre: with halfSegment 1, a projection of 3 becomes 1.
      float t = std::clamp(glm::dot(point - center, axis), -g.halfSegment, g.halfSegment);
      Vec3 onSegment = center + axis * t;
      Vec3 d = point - onSegment;
      float len = glm::length(d);
      if (len <= g.radius) return point;
      return onSegment + d * (g.radius / len);
    }
    case ShapeKind::Plane: {
      Vec3 n = rotation * math::Up;
      float above = glm::dot(point - center, n);
      return above > 0 ? point - n * above : point;
    }
    case ShapeKind::None:
      break;
  }
  return center;
}

void WorldBounds(const ShapeGeometry& g, const Vec3& center, const Quat& rotation, Vec3& min, Vec3& max) {
  Vec3 extent{0, 0, 0};
  switch (g.kind) {
    case ShapeKind::Box: {
      glm::mat3 m = glm::mat3_cast(rotation);
      // Absolute values add up the reach of the three turned box axes: half extents of 1 turned 45
      // degrees about y reach 1.41 on x and z.
      for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(m[0][i]) * g.halfExtents.x + std::fabs(m[1][i]) * g.halfExtents.y +
                    std::fabs(m[2][i]) * g.halfExtents.z;
      break;
    }
    case ShapeKind::Sphere:
      extent = Vec3(g.radius);
      break;
    case ShapeKind::Capsule: {
      Vec3 axis = rotation * AxisVector(g.axis);
      extent = glm::abs(axis) * g.halfSegment + Vec3(g.radius);
      break;
    }
    case ShapeKind::Plane:
      extent = Vec3(kFar);
      break;
    case ShapeKind::None:
      break;
  }
  min = center - extent;
  max = center + extent;
}

}  // namespace engine::shape
