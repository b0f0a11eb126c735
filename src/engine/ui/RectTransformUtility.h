#pragma once
// Conversions between screen pixels (origin bottom-left, y up) and the local space of a UI rectangle
// (relative to its pivot, the space of RectTransform::rect()).
//
// Without a camera the element is taken to be on a screen-space canvas, where world units are screen
// pixels and the pointer looks straight into the screen. With a camera (world-space canvases) the screen
// point is cast as that camera's ray.
#include "engine/Math.h"

namespace engine {

class Camera;
class RectTransform;
class Transform;

class RectTransformUtility {
 public:
  // The point of the rectangle's plane under the screen point, in its local space. False when there is
  // no such point: no rectangle, a rectangle seen edge-on or scaled to nothing.
  static bool ScreenPointToLocalPoint(const RectTransform* rect, Vec2 screen, Vec2& local, const Camera* camera = nullptr);
  static Vec2 LocalPointToScreenPoint(const RectTransform* rect, Vec2 local, const Camera* camera = nullptr);
  // Whether the screen point falls inside the rectangle (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vec2 screen, const Camera* camera = nullptr);
  // Screen pixels per canvas unit for an element: its root canvas's scale factor, 1 outside any canvas.
  static float ScaleFactorOf(const Transform* t);
};

}  // namespace engine
