#pragma once
// A simulated body. Dynamic bodies move under gravity, forces and contacts and write their pose back
// to the transform after each physics step; kinematic ones follow their transform (or MovePosition)
// and push dynamic bodies out of the way. The shape is the first live collider on the same object.
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class SpringJoint;
namespace physics_detail {
struct Body;
}

enum class ForceMode {
  Force,           // continuous, mass-dependent; applied over the next step
  Acceleration,    // continuous, ignores mass
  Impulse,         // instant, mass-dependent
  VelocityChange,  // instant, ignores mass
};

// Freezing works along world axes.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool Any(RigidbodyConstraints c) { return static_cast<uint32_t>(c) != 0; }

class Rigidbody final : public Component {
 public:
  // --- settings (a change rebuilds the body) ---
  float mass() const { return mass_; }
  void SetMass(float mass);
  bool isKinematic() const { return isKinematic_; }
  // Switching either way starts the body at rest; follow with an impulse to push it.
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  bool freezeRotation() const;
  void SetFreezeRotation(bool freeze);

  // --- state ---
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  // Radians per second about each world axis.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  // The body's pose (the object's pivot, not the shape's centre).
  Vec3 position() const;
  Quat rotation() const;
  // World position of the shape's centre.
  Vec3 worldCenterOfMass() const;

  // Forces and impulses act only on a live, dynamic body; on a kinematic one they do nothing.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddImpulse(const Vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position`: full strength at the explosion, fading linearly to nothing at `radius`
  // (measured to the nearest point of the body's collider; radius 0 reaches everywhere at full strength).
  // The direction is taken from a point `upwardsModifier` below the explosion, so a positive modifier
  // lifts bodies as well.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: placed there at
  // the next step, keeping its velocity.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void SettingsChanged();

  physics_detail::Body* body_ = nullptr;
  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  // Kept while there is no body, and carried over when the body is rebuilt.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  bool hasMove_ = false;
  bool hasMoveRotation_ = false;
  Vec3 movePosition_{0, 0, 0};
  Quat moveRotation_{1, 0, 0, 0};
};

}  // namespace engine
