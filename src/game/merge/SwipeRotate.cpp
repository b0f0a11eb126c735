/*
 * Turns the object about its vertical axis by the horizontal travel of the first touch, then lets
 * it glide. Each update first handles the touch, which sets the speed in degrees per frame, and
 * then Decelerate, which acts only once the finger has lifted. The angle stored at creation is
 * what Refresh returns to.
 */
#include "game/merge/SwipeRotate.h"

#include "engine/Input.h"
#include "engine/Transform.h"

#include <cmath>

namespace game {

void SwipeRotate::OnCreate() { EulerAngles = transform()->eulerAngles(); }

void SwipeRotate::OnUpdate() {
  HandleTouch();
  Decelerate();
}

void SwipeRotate::Turn(float degrees) { transform()->Rotate({0, degrees, 0}); }

void SwipeRotate::HandleTouch() {
  if (engine::Input::touchCount() <= 0) return;
  engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      startTouchPosition = touch.position;
      // A new touch catches a gliding hero: the glide ends and the speed is cleared.
      stopTouch = false;
      currentRotationSpeed = 0;
      break;
    case engine::TouchPhase::Moved:
      if (stopTouch) break;
      currentPosition = touch.position;
      // Moving right turns by a negative angle: 50 pixels at 0.2 degrees per pixel give -10
      // degrees.
      currentRotationSpeed = -(currentPosition.x - startTouchPosition.x) * rotationSpeed;
      Turn(currentRotationSpeed);
      // Moves the reference point along, so each event turns by the travel since the last one
      // rather than since the touch began.
      startTouchPosition = currentPosition;
      break;
    case engine::TouchPhase::Ended:
      stopTouch = true;
      endTouchPosition = touch.position;
      break;
    default:
      break;
  }
}

void SwipeRotate::HandleMouse() {
  if (engine::Input::GetMouseButtonDown(0)) {
    startTouchPosition = engine::Input::mousePosition();
    stopTouch = false;
    currentRotationSpeed = 0;
  } else if (engine::Input::GetMouseButton(0)) {
    if (stopTouch) return;
    currentPosition = engine::Input::mousePosition();
    currentRotationSpeed = -(currentPosition.x - startTouchPosition.x) * rotationSpeed;
    Turn(currentRotationSpeed);
    startTouchPosition = currentPosition;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    stopTouch = true;
    endTouchPosition = engine::Input::mousePosition();
  }
}

void SwipeRotate::Decelerate() {
  // The threshold ends a glide that would otherwise shrink forever. From 10 degrees per frame at
  // factor 0.95 it lasts about 135 frames and adds roughly 200 degrees.
  if (!stopTouch || std::fabs(currentRotationSpeed) <= 0.01f) return;
  Turn(currentRotationSpeed);
  currentRotationSpeed *= deceleration;
}

void SwipeRotate::Refresh() {
  transform()->SetEulerAngles(EulerAngles);
  startTouchPosition = currentPosition = endTouchPosition = {0, 0};
  stopTouch = false;
  currentRotationSpeed = 0;
}

}  // namespace game
