#pragma once
// A small popup that explains why the game asks to track the player, on devices whose system asks for
// that permission. It pauses the game while it shows. Elsewhere (the desktop) Show does nothing.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace game {

class ATTPopup : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> attButton;

  // True when the popup came up.
  bool Show();
  void Close();
  // Hands over to the system's own permission prompt; nothing here on a device without one.
  void RequestAuthorizationTracking();
  int authorizationRequests = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
