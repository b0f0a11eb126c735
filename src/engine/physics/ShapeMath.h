#pragma once
// Closest points and bounds of the collider shapes in world space: plain math shared by the overlap
// query, explosion pushes and Collider::ClosestPoint, so all three agree on where a shape is.
#include "engine/Math.h"

namespace engine {

enum class ShapeKind { None, Box, Sphere, Capsule, Plane };

// A collider's shape with its object's scale already applied.
struct ShapeGeometry {
  ShapeKind kind = ShapeKind::None;
  Vec3 halfExtents{0, 0, 0};  // box
  float radius = 0;           // sphere, capsule
  float halfSegment = 0;      // capsule: half the distance between its two sphere centres
  int axis = 1;               // capsule: 0 x, 1 y, 2 z (local)
};

namespace shape {
// The point of the shape (centred at `center`, turned by `rotation`) nearest to `point`; `point` itself
// when it lies inside. A plane is the half-space below it (its normal is the local up).
Vec3 ClosestPoint(const ShapeGeometry& g, const Vec3& center, const Quat& rotation, const Vec3& point);
// Axis-aligned world bounds; a plane reaches far in every direction.
void WorldBounds(const ShapeGeometry& g, const Vec3& center, const Quat& rotation, Vec3& min, Vec3& max);
}  // namespace shape

}  // namespace engine
