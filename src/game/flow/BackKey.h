#pragma once
// Escape, and the Android back key it stands for: the topmost open dialog with a close button closes;
// with none open, the screen takes its own step back (`onBack`). A screen where back means nothing
// (a fight under way) leaves `onBack` doing nothing. Nothing happens while the loading overlay is up.
#include "engine/Component.h"
#include "engine/Object.h"

#include <functional>

namespace engine {
class Button;
}

namespace game {

class BackKey : public engine::Behaviour {
 public:
  std::function<void()> onBack;

  // The close button of the topmost open dialog: the last live, interactable button named
  // "closeButton" in drawing order. None when no dialog is open.
  static engine::Button* TopCloseButton();
  // What Escape does, once.
  void Back();

  void OnUpdate() override;
};

}  // namespace game
