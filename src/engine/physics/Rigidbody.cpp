/*
 * Keeps a body's settings and turns calls on it into requests to the one PhysicsWorld, which holds
 * the simulated state. Setters store a value and then ask for a rebuild if a body exists;
 * velocity, pose and force calls go straight through to the world. Pose reads fall back to the
 * Transform when there is no body, and moves are then written to it directly.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace engine {

void Rigidbody::OnCreate() { PhysicsWorld::Ensure(); }
void Rigidbody::OnEnable() { PhysicsWorld::Get().RefreshTree(gameObject()); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RefreshTree(gameObject()); }

// Without a body the new value just stays in its field.
void Rigidbody::SettingsChanged() {
  if (body_) PhysicsWorld::Get().Refresh(gameObject());
}

void Rigidbody::SetMass(float mass) {
  // Written as !(mass > 0) so that NaN is rejected too; mass <= 0 would let it through.
  if (!(mass > 0) || !std::isfinite(mass)) {
    Log::Errorf("Rigidbody on \"{}\": mass must be above 0 (got {}); keeping {}", name(), mass, mass_);
    return;
  }
  mass_ = mass;
  SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again must not reach the lines below, which would stop a moving body.
  if (isKinematic_ == kinematic) return;
  isKinematic_ = kinematic;
  SetVelocity(Vec3(0));
  SetAngularVelocity(Vec3(0));
  velocity_ = angularVelocity_ = Vec3(0);
  SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
  if (useGravity_ == use) return;
  useGravity_ = use;
  SettingsChanged();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = drag;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = drag;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  SettingsChanged();
}

bool Rigidbody::freezeRotation() const {
  // True only when every rotation bit is set; a partial freeze reads as false.
  return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  auto rot = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
  auto c = static_cast<uint32_t>(constraints_);
  // Unfreezing clears all rotation bits, even ones set singly through SetConstraints; the other
  // bits stay.
  SetConstraints(static_cast<RigidbodyConstraints>(freeze ? (c | rot) : (c & ~rot)));
}

Vec3 Rigidbody::velocity() const { return PhysicsWorld::Get().Velocity(*this); }
void Rigidbody::SetVelocity(const Vec3& v) { PhysicsWorld::Get().SetVelocity(*this, v); }
Vec3 Rigidbody::angularVelocity() const { return PhysicsWorld::Get().AngularVelocity(*this); }
void Rigidbody::SetAngularVelocity(const Vec3& w) { PhysicsWorld::Get().SetAngularVelocity(*this, w); }

Vec3 Rigidbody::position() const {
  Vec3 c;
  Quat r;
  if (!PhysicsWorld::Get().Pose(*this, c, r)) return transform()->position();
  // Pose gives the shape's centre, not the pivot: centre (0, 2, 0) with offset (0, 0.5, 0) gives
  // (0, 1.5, 0).
  return c - PhysicsWorld::Get().CenterOffset(*this);
}

Quat Rigidbody::rotation() const {
  Vec3 c;
  Quat r;
  if (!PhysicsWorld::Get().Pose(*this, c, r)) return transform()->rotation();
  return r;
}

Vec3 Rigidbody::worldCenterOfMass() const {
  Vec3 c;
  Quat r;
  if (!PhysicsWorld::Get().Pose(*this, c, r)) return transform()->position();
  return c;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  PhysicsWorld& w = PhysicsWorld::Get();
  switch (mode) {
    case ForceMode::Force: w.Push(*this, force, nullptr, false); break;
    // Push takes a force, so the mass is multiplied in to cancel out: acceleration 3 at mass 2 is
    // passed as 6.
    case ForceMode::Acceleration: w.Push(*this, force * mass_, nullptr, false); break;
    case ForceMode::Impulse: w.Push(*this, force, nullptr, true); break;
    case ForceMode::VelocityChange: w.Push(*this, force * mass_, nullptr, true); break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  PhysicsWorld& w = PhysicsWorld::Get();
  bool massless = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  w.Push(*this, massless ? force * mass_ : force, &position, instant);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  PhysicsWorld::Get().Twist(*this, torque, instant);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  if (!PhysicsWorld::Get().IsDynamic(*this)) return;
  Vec3 center = worldCenterOfMass();
  Vec3 nearest = center;
  // Distance is measured to the collider's closest point, so a large object is hit by its near
  // side; without a live collider the centre is used.
  if (auto* c = GetComponent<Collider>(); c && c->IsLive()) nearest = c->ClosestPoint(position);
  float distance = glm::length(nearest - position);
  float strength = force;
  if (radius > 0) {
    if (distance > radius) return;
    // Linear falloff: force 100, radius 10 and distance 4 give 60. A radius of 0 or less means
    // full strength at any distance.
    strength *= 1.0f - distance / radius;
  }
  // Lowering the origin tilts only the direction upwards; the falloff above still uses the real
  // position.
  Vec3 from = position - math::Up * upwardsModifier;
  Vec3 dir = center - from;
  float len = glm::length(dir);
  // Avoids dividing by zero when the origin sits on the centre; the push then goes straight up.
  dir = len > 1e-6f ? dir / len : math::Up;
  AddForce(dir * strength, mode);
}

void Rigidbody::MovePosition(const Vec3& position) {
  if (!body_) {
    transform()->SetPosition(position);
    return;
  }
  // Only records the target, so the Transform is unchanged on return and a later call overwrites a
  // target still pending.
  movePosition_ = position;
  hasMove_ = true;
}

void Rigidbody::MoveRotation(const Quat& rotation) {
  if (!body_) {
    transform()->SetRotation(rotation);
    return;
  }
  moveRotation_ = rotation;
  hasMoveRotation_ = true;
}

}  // namespace engine
