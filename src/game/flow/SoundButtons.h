#pragma once
// Small sound components: the click every button makes, and a sound chosen per object that scene
// events play.
#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class Button;
}

namespace game {

// Plays "button_click" whenever its button is pressed.
class SoundClickButton : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> button;
  void OnCreate() override;
  void OnDestroy() override;
};

// Plays its sound when a scene event calls PlaySound.
class PlayOneSound : public engine::Behaviour {
 public:
  std::string soundName;
  void PlaySound();
};

}  // namespace game
