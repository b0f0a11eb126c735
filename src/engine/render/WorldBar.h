#pragma once
// A bar drawn in the 3D scene above its object, facing the camera: health bars of units.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class WorldBar : public Behaviour {
 public:
  float fillRate = 1.0f;  // 0..1 of the bar shown in the front colour, from the left
  Color frontColor = Color::FromHex(0x4cd964);
  Color backColor{0.1f, 0.1f, 0.12f, 0.85f};
  Vec2 size{1.2f, 0.16f};  // world units
  Vec3 offset{0, 2.2f, 0};  // from the object's position, in world axes
  bool billboard = true;    // face the camera; otherwise lie in the object's XY plane
};

}  // namespace engine
