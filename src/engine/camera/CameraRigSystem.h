#pragma once
// The camera rig's place in the frame: after every late update it ages the impulses and lets each live
// CameraBrain pose its camera.
#include "engine/Engine.h"

namespace engine {

class CameraRigSystem final : public EngineSystem {
 public:
  // Registers the rig with the engine (once); components call it when created.
  static void Ensure();

  void OnAfterLateUpdate() override;
  void OnReset() override;
};

}  // namespace engine
