#pragma once
// The consent form the game draws for the consent service: a first page with consent, do not consent
// and manage options; a second page with a switch for each purpose and one for the ad partners. The
// user's choice goes back to the service, and the form goes away. It works with the game paused.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform/ConsentService.h"

#include <functional>
#include <vector>

namespace game {

class ConsentForm : public engine::Behaviour {
 public:
  struct Switch {
    int purpose = 0;  // 0: the ad partners
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Text> state;
    bool on = false;
  };
  engine::Handle<engine::GameObject> mainPage, managePage;
  engine::Handle<engine::Button> consentButton, doNotConsentButton, manageButton, confirmButton, backButton;
  std::vector<Switch> switches;

  // Shows the first page; `chosen` gets the choice once the user made one.
  void Open(std::function<void(const platform::ConsentChoice&)> chosen);
  bool IsOpen() const { return static_cast<bool>(chosen_); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowManage(bool manage);
  void Flip(size_t index);
  void Paint(size_t index);
  void Choose(bool all, bool fromSwitches);
  std::function<void(const platform::ConsentChoice&)> chosen_;
};

}  // namespace game
