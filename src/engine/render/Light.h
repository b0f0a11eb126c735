#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

enum class LightType { Directional, Point };

// Directional light along the object's forward; ambient light is a scene setting of the renderer.
class Light : public Behaviour {
 public:
  LightType type = LightType::Directional;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
};

// Scene-wide render settings (fog, ambient light); the first live one in the scene wins.
class RenderSettings : public Behaviour {
 public:
  Color ambient{0.45f, 0.5f, 0.6f, 1};
  bool fog = false;
  Color fogColor{0.6f, 0.75f, 0.9f, 1};
  float fogStart = 20.0f;
  float fogEnd = 80.0f;
};

}  // namespace engine
