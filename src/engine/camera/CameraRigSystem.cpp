#include "engine/camera/CameraRigSystem.h"

#include "engine/Time.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulses.h"

namespace engine {
namespace {
CameraRigSystem& Rig() {
  static CameraRigSystem rig;
  return rig;
}
// Registered while the program starts, so that the first camera component made during a frame (a
// contact hook firing an impulse, say) never reorders the engine's systems mid-iteration.
const bool registeredAtStart = (Engine::RegisterSystem(&Rig()), true);
}  // namespace

void CameraRigSystem::Ensure() {
  (void)registeredAtStart;
  Engine::RegisterSystem(&Rig());
}

void CameraRigSystem::OnAfterLateUpdate() {
  const float delta = Time::deltaTime();
  CameraImpulses::Advance(delta);
  for (const Handle<CameraBrain>& h : CameraBrain::Enabled())
    if (CameraBrain* b = h.Get(); b && b->IsLive()) b->UpdateRig(b->ignoreTimeScale ? Time::unscaledDeltaTime() : delta);
}

void CameraRigSystem::OnReset() {
  CameraImpulses::Clear();
}

}  // namespace engine
