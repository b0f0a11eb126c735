#pragma once
// Portrait rigs: a camera that films one spinning animal model into its own render texture
// ("ItemRenderTextures/<animal>"), and the manager that makes one rig per animal.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "game/data/GameTypes.h"

#include <string>

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class RenderController : public engine::Behaviour {
 public:
  std::string RenderTexture;  // not used: the camera's target names the texture
  engine::Handle<engine::Camera> mCamera;
  engine::Handle<engine::Transform> holder;
  engine::Vec3 rotateAngle{0, 45, 0};  // degrees per second

  void Init(AnimalType type);
  void OnLateUpdate() override;
};

class RenderManager : public engine::Behaviour {
 public:
  engine::Handle<RenderController> renderControllerTemplate;
  void OnStart() override;
};

}  // namespace game
