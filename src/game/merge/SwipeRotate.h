#pragma once
// Lets the player turn the new hero about its vertical axis by swiping; the turn glides out after the
// finger lifts. Refresh() turns it back to where it started.
#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class SwipeRotate : public engine::Behaviour {
 public:
  engine::Vec2 startTouchPosition{0, 0};
  engine::Vec2 currentPosition{0, 0};
  engine::Vec2 endTouchPosition{0, 0};
  bool stopTouch = false;
  float rotationSpeed = 0.2f;  // degrees per pixel
  float deceleration = 0.95f;  // per frame
  float currentRotationSpeed = 0;
  engine::Vec3 EulerAngles{0, 0, 0};

  void Refresh();
  // The desktop variant driven by the mouse button; not called by the component itself.
  void HandleMouse();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void HandleTouch();
  void Decelerate();
  void Turn(float degrees);
};

}  // namespace game
