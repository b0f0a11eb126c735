#pragma once
// Colliders give an object a shape in the physics world. A collider on an object with a Rigidbody, or
// below one, moves with that body (the first collider of the Rigidbody's own object is the body's shape);
// any other is static and follows its transform when the transform is moved. A trigger reports contacts but pushes nothing.
// Sizes are local: the object's scale at the moment the collider becomes live is applied to them.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/ShapeMath.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct Body;
}

class Collider : public Component {
 public:
  ~Collider() override = default;

  void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Centre of the shape in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);

  // The live Rigidbody this collider moves with: its object's own, or the nearest one above it.
  Rigidbody* attachedRigidbody() const;
  // World bounds of the shape where the transform is now.
  Bounds bounds() const;
  // The point on (or in) the shape nearest to `point`.
  Vec3 ClosestPoint(const Vec3& point) const;

  // The shape with the object's current scale applied, and its world pose.
  ShapeGeometry Geometry() const;
  virtual ShapeGeometry Geometry(const Vec3& scale) const = 0;
  Vec3 WorldCenter() const;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // A shape value changed: rebuild the body if there is one.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  physics_detail::Body* body_ = nullptr;
  Vec3 center_{0, 0, 0};
  bool isTrigger_ = false;
  // bounds() as last worked out, while neither the transform (its version) nor the shape changed:
  // units ask for their body's size many times a frame.
  uint32_t shapeVersion_ = 0;
  mutable bool boundsKnown_ = false;
  mutable uint32_t boundsTransformVersion_ = 0;
  mutable uint32_t boundsShapeVersion_ = 0;
  mutable Bounds bounds_;
};

class BoxCollider final : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);
  ShapeGeometry Geometry(const Vec3& scale) const override;
  using Collider::Geometry;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  ShapeGeometry Geometry(const Vec3& scale) const override;
  using Collider::Geometry;

 private:
  float radius_ = 0.5f;
};

// Height is the whole length, end caps included; direction is the local axis it lies along (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float r);
  void SetHeight(float h);
  void SetDirection(int axis);
  ShapeGeometry Geometry(const Vec3& scale) const override;
  using Collider::Geometry;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// Infinite ground through the object's position, facing its local up. Always static.
class PlaneCollider final : public Collider {
 public:
  ShapeGeometry Geometry(const Vec3& scale) const override;
  using Collider::Geometry;
};

}  // namespace engine
