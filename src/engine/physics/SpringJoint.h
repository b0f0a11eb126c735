#pragma once
// Pulls its object's Rigidbody towards an anchor: a point of a connected body, or a world point when
// there is none. A pushed body swings back and settles where the joint was made.
//
// Force each step: -spring * stretch * direction - damper * relative velocity, where stretch is how far
// the distance between the two anchors lies outside [minDistance, maxDistance]; inside that range the
// joint is slack and pushes nothing.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Rigidbody;

class SpringJoint final : public Component {
 public:
  void SetEnabled(bool enabled) { SetEnabledInternal(enabled); }

  Handle<Rigidbody> connectedBody;
  // In this object's local space.
  Vec3 anchor{0, 0, 0};
  // In the connected body's local space, or world space without one.
  Vec3 connectedAnchor{0, 0, 0};
  // When set, connectedAnchor is taken at the first step the joint works in: where the anchor is then.
  bool autoConfigureConnectedAnchor = true;
  float spring = 10.0f;
  float damper = 0.2f;
  float minDistance = 0;
  float maxDistance = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Applies this step's force; called by the physics step.
  void ApplyForces();

 private:
  bool configured_ = false;
};

}  // namespace engine
