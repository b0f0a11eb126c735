#pragma once
// A camera shot: where the real camera should be and how it should see, while this shot is live.
// Showing a shot is enabling it (or activating its object); the brain on the real camera takes the live
// shot with the highest priority (the most recently enabled among equals) and blends to it.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/camera/CameraState.h"

#include <vector>

namespace engine {

class Transform;

class VirtualCamera : public Behaviour {
 public:
  int priority = 10;
  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;
  // With a follow target the shot sits at the target's position plus followOffset (world axes);
  // without one it sits at its own transform.
  Handle<Transform> follow;
  Vec3 followOffset{0, 0, -10};
  // Seconds the shot takes to catch up most of the way (about 95%) when its follow target moves; 0
  // follows rigidly. A shot that is shown starts on its target.
  float followDamping = 0.0f;
  // With a look-at target the shot turns to face it; without one it keeps its own rotation.
  Handle<Transform> lookAt;
  // Blend time when this shot becomes live; negative: the brain's default.
  float blendInDuration = -1.0f;

  // The pose and lens this shot asks for now.
  CameraState State() const;

  // Enabled shots, in the order they were last enabled (latest last). Entries may be missing.
  static const std::vector<Handle<VirtualCamera>>& Enabled();
  // When this shot was last enabled; later shots win priority ties.
  uint64_t enableStamp() const { return enableStamp_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  uint64_t enableStamp_ = 0;
  Vec3 followPoint_{0, 0, 0};  // the damped follow target
  bool followPointSet_ = false;
};

}  // namespace engine
