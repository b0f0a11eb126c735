/*
 * Turns the gap between two anchor points into a spring and damper force on one or two bodies.
 * Enabling registers the joint with PhysicsWorld and disabling removes it; ApplyForces works from
 * the bodies' current poses and velocities. It does nothing if a body it uses is not live.
 */
#include "engine/physics/SpringJoint.h"

#include "engine/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void SpringJoint::OnCreate() { PhysicsWorld::Ensure(); }
void SpringJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this); }
void SpringJoint::OnDisable() { PhysicsWorld::Get().RemoveJoint(this); }

void SpringJoint::ApplyForces() {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb || !rb->IsLive()) return;
  PhysicsWorld& world = PhysicsWorld::Get();
  Rigidbody* other = connectedBody.Get();
  if (other && !other->IsLive()) return;

  Vec3 point = rb->position() + rb->rotation() * anchor;
  if (!configured_) {
    // Not cleared on disable, so enabling the joint again keeps the anchor already taken.
    configured_ = true;
    if (autoConfigureConnectedAnchor)
      connectedAnchor = other ? glm::inverse(other->rotation()) * (point - other->position()) : point;
  }
  // Tested after the anchor is taken, so two kinematic bodies still fix it at their first step.
  if (!world.IsDynamic(*rb) && !(other && world.IsDynamic(*other))) return;

  Vec3 target = other ? other->position() + other->rotation() * connectedAnchor : connectedAnchor;
  Vec3 d = point - target;
  float len = glm::length(d);
  float stretch = 0;
  // Stretch goes negative when the points are too close: length 1 with minDistance 2 gives -1, and
  // the spring pushes them apart.
  if (len > maxDistance)
    stretch = len - maxDistance;
  else if (len < minDistance)
    stretch = len - minDistance;
  // Inside the slack the joint does nothing at all.
  if (stretch == 0) return;
  // Coinciding points have no direction; zero leaves just the damper and avoids a division by
  // zero.
  Vec3 dir = len > 1e-6f ? d / len : Vec3(0);

  auto pointVelocity = [](Rigidbody* body, const Vec3& p) {
    return body->velocity() + glm::cross(body->angularVelocity(), p - body->worldCenterOfMass());
  };
  Vec3 relative = pointVelocity(rb, point) - (other ? pointVelocity(other, target) : Vec3(0));
  Vec3 force = -spring * stretch * dir - damper * relative;
  rb->AddForceAtPosition(force, point);
  if (other) other->AddForceAtPosition(-force, target);
}

}  // namespace engine
