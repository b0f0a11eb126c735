/*
 * Starts camera impulses from an object by narrowing the overloads down to GenerateImpulseAt,
 * which hands CameraImpulses the source's settings as they stand then.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/Transform.h"

namespace engine {

void ImpulseSource::GenerateImpulse() { GenerateImpulse(defaultVelocity); }

void ImpulseSource::GenerateImpulse(const Vec3& velocity) { GenerateImpulseAt(transform()->position(), velocity); }

void ImpulseSource::GenerateImpulseAt(const Vec3& position, const Vec3& velocity) {
  CameraImpulses::Generate(position, velocity, settings);
}

}  // namespace engine
