#pragma once
// Something that shakes the camera: an explosion, a landing, a hero appearing. Each call starts one
// impulse with this source's settings (see CameraImpulses).
#include "engine/Component.h"
#include "engine/camera/CameraImpulses.h"

namespace engine {

class ImpulseSource : public Behaviour {
 public:
  ImpulseSettings settings;
  Vec3 defaultVelocity{0, -1, 0};

  // At this object's position, with defaultVelocity.
  void GenerateImpulse();
  // At this object's position.
  void GenerateImpulse(const Vec3& velocity);
  void GenerateImpulseAt(const Vec3& position, const Vec3& velocity);
};

}  // namespace engine
