#pragma once
// The physics system: owns the simulation, keeps one body per live collider (and one for a Rigidbody
// without a collider), runs the step and the contact hooks, answers queries, and calls press hooks.
// Components talk to it; game code uses Physics, Rigidbody and the colliders instead.
#include "engine/Engine.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class GameObject;
class SpringJoint;
class Rigidbody;
struct RaycastHit;
enum class QueryTriggerInteraction;

class PhysicsWorld final : public EngineSystem {
 public:
  static PhysicsWorld& Get();
  // Registers the system with the engine (once); components call it when created.
  static void Ensure();

  // Rebuilds every body of the object from its live colliders and Rigidbody.
  void Refresh(GameObject* object);
  // The same for the object and everything below it (a Rigidbody came or went: colliders below it
  // move with it).
  void RefreshTree(GameObject* object);
  void AddJoint(SpringJoint* joint);
  void RemoveJoint(SpringJoint* joint);

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
               QueryTriggerInteraction triggers, RaycastHit& hit);
  int OverlapSphere(const Vec3& center, float radius, Collider** buffer, int capacity, uint32_t layerMask,
                    QueryTriggerInteraction triggers);
  void SetLayerCollision(int a, int b, bool collide);
  bool GetLayerCollision(int a, int b) const;
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  int BodyCount() const;

  // Rigidbody side.
  Vec3 Velocity(const Rigidbody& rb) const;
  void SetVelocity(Rigidbody& rb, const Vec3& v);
  Vec3 AngularVelocity(const Rigidbody& rb) const;
  void SetAngularVelocity(Rigidbody& rb, const Vec3& w);
  // The body's world centre and rotation; false without a body.
  bool Pose(const Rigidbody& rb, Vec3& center, Quat& rotation) const;
  // From the object's pivot to the shape's centre, in world axes.
  Vec3 CenterOffset(const Rigidbody& rb) const;
  // A push on a live dynamic body, at a world point (nullptr: through the centre).
  void Push(Rigidbody& rb, const Vec3& force, const Vec3* atPoint, bool instant);
  void Twist(Rigidbody& rb, const Vec3& torque, bool instant);
  bool IsDynamic(const Rigidbody& rb) const;

  void OnInputSampled() override;
  void OnPhysicsStep(float fixedDelta) override;
  void OnReset() override;

  struct Impl;

 private:
  PhysicsWorld();
  ~PhysicsWorld() override;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
