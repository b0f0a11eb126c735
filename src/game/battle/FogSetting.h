#pragma once
// Scene fog on or off, and its colour; applied whenever the component is enabled.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/render/Light.h"

namespace game {

class FogSetting : public engine::Behaviour {
 public:
  bool enableFog = false;
  engine::Color fogColor{0.6f, 0.75f, 0.9f, 1};

  void UpdateFog() {
    engine::RenderSettings* settings = engine::FindObjectOfType<engine::RenderSettings>();
    if (!settings) settings = gameObject()->AddComponent<engine::RenderSettings>();
    settings->fog = enableFog;
    settings->fogColor = fogColor;
  }
  void OnEnable() override { UpdateFog(); }
};

}  // namespace game
