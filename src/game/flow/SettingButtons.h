#pragma once
// Buttons of the settings screen: a two-state switch, and a button that restarts the game from its
// first scene.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace engine {
class Button;
}

namespace game {

// A press raises onClick, flips isOn and raises OffEvent if it was on, else OnEvent. The events are
// where the switch's look is bound.
class OnOffButton : public engine::Behaviour {
 public:
  engine::Event<> onClick;
  engine::Event<> OnEvent;
  engine::Event<> OffEvent;
  bool isOn = false;

  void OnCreate() override;
  void OnDestroy() override;
  // Shows a state without toggling: stores it and raises OnEvent or OffEvent.
  void SetState(bool on);
  void Press();

 private:
  engine::Handle<engine::Button> button;
};

// Goes back to the first scene of the game (the boot) through the loading overlay; the persistent
// managers stay alive. Without a boot scene it goes to the home screen.
class ResetButton : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> button;
  void OnStart() override;
  void OnDestroy() override;
  static void Restart();
};

}  // namespace game
