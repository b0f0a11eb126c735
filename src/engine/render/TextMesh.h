#pragma once
// Text drawn in the 3D scene, facing the camera (debug labels, floating numbers).
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class TextMesh : public Behaviour {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 1.0f;  // world units of a capital letter's height
  bool billboard = true;
};

}  // namespace engine
