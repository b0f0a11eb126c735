/*
 * Turns a collider's local sizes and its object's scale into the geometry physics works with, and
 * has the world's bodies rebuilt after edits. Setters store a value and end in ShapeChanged(),
 * while enabling and disabling go straight to PhysicsWorld::Refresh(), which removes the object's
 * bodies and makes new ones for its live colliders. Geometry(scale) is the step each shape
 * supplies; bounds() and ClosestPoint() combine it with the world pose.
 */
#include "engine/physics/Collider.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Collider::OnCreate() { PhysicsWorld::Ensure(); }
void Collider::OnEnable() { PhysicsWorld::Get().Refresh(gameObject()); }
void Collider::OnDisable() { PhysicsWorld::Get().Refresh(gameObject()); }

void Collider::ShapeChanged() {
  // Counts even without a body, because bounds() can be asked for then and would otherwise return
  // its old box.
  ++shapeVersion_;
  if (body_) PhysicsWorld::Get().Refresh(gameObject());
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

// Starts at the collider's own object and climbs; a Rigidbody that is not live is passed over, so
// one further up can take its place.
Rigidbody* Collider::attachedRigidbody() const {
  for (Transform* t = transform(); t; t = t->parent()) {
    GameObject* g = t->gameObject();
    for (const auto& c : g->components())
      if (auto* rb = ComponentCast<Rigidbody>(c.get()); rb && rb->IsLive()) return rb;
  }
  return nullptr;
}

ShapeGeometry Collider::Geometry() const { return Geometry(transform()->lossyScale()); }

Vec3 Collider::WorldCenter() const {
  Transform* t = transform();
  return t->position() + t->rotation() * (center_ * t->lossyScale());
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  if (boundsKnown_ && boundsTransformVersion_ == t->version() && boundsShapeVersion_ == shapeVersion_) return bounds_;
  // The pose read once: the centre (as WorldCenter() works it out) and the shape both need the
  // rotation and the scale.
  const Quat rotation = t->rotation();
  const Vec3 scale = t->lossyScale();
  Vec3 lo, hi;
  shape::WorldBounds(Geometry(scale), t->position() + rotation * (center_ * scale), rotation, lo, hi);
  bounds_ = Bounds::FromMinMax(lo, hi);
  // Taken after the world pose was read: reading it settles the transform's chain, so any later move
  // of it or of a parent bumps its version again.
  boundsTransformVersion_ = t->version();
  boundsShapeVersion_ = shapeVersion_;
  boundsKnown_ = true;
  return bounds_;
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
  return shape::ClosestPoint(Geometry(), WorldCenter(), transform()->rotation(), point);
}

// --- shapes ---

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

ShapeGeometry BoxCollider::Geometry(const Vec3& scale) const {
  ShapeGeometry g;
  g.kind = ShapeKind::Box;
  // A mirrored scale must not give a negative size: 2 scaled by -3 gives a half extent of 3.
  g.halfExtents = glm::abs(size_ * scale) * 0.5f;
  return g;
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

ShapeGeometry SphereCollider::Geometry(const Vec3& scale) const {
  Vec3 s = glm::abs(scale);
  ShapeGeometry g;
  g.kind = ShapeKind::Sphere;
  // The largest axis wins, as a sphere cannot stretch: radius 0.5 under scale (1, 2, 3) becomes
  // 1.5.
  g.radius = std::fabs(radius_) * std::max({s.x, s.y, s.z});
  return g;
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
  // Kept within 0 to 2 because Geometry() indexes the scale with it.
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

ShapeGeometry CapsuleCollider::Geometry(const Vec3& scale) const {
  Vec3 s = glm::abs(scale);
  int a = direction_;
  // The two axes across the capsule: for direction 1 these are 2 and 0.
  float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
  ShapeGeometry g;
  g.kind = ShapeKind::Capsule;
  g.axis = a;
  g.radius = std::fabs(radius_) * across;
  float height = std::fabs(height_) * s[a];
  // Half the straight part between the caps: height 2 and radius 0.5 leave 0.5. A height below the
  // diameter gives 0, which is a sphere.
  g.halfSegment = std::max(0.0f, height * 0.5f - g.radius);
  return g;
}

ShapeGeometry PlaneCollider::Geometry(const Vec3& /*scale*/) const {
  ShapeGeometry g;
  g.kind = ShapeKind::Plane;
  return g;
}

// --- Collision ---

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

}  // namespace engine
