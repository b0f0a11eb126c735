#pragma once
// Drag-to-pan components of the battle view: BattleSwipeView moves the follow offset of the virtual
// camera on its object, clamped to a bounds collider; CameraSwipe drags its object over the ground plane.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class VirtualCamera;
}  // namespace engine

namespace game {

class BattleSwipeView : public engine::Behaviour {
 public:
  float swipeSpeed = 0.1f;
  engine::Handle<engine::Collider> cameraBounds;
  engine::Vec3 dragOrigin{0, 0, 0};
  engine::Handle<engine::VirtualCamera> virtualCamera;

  engine::Vec3 ClampCamera(const engine::Vec3& targetPosition) const;
  void OnCreate() override;
  void OnUpdate() override;
};

class CameraSwipe : public engine::Behaviour {
 public:
  int hitLayer = 2048;
  bool draging = false;
  engine::Vec3 lastTouchPosition{0, 0, 0};
  void OnUpdate() override;

 private:
  bool GroundPoint(engine::Vec3& out) const;
};

}  // namespace game
