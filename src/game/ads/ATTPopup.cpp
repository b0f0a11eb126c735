/*
 * Shows a popup that stops game time until its button closes it, listening to that button only
 * while enabled.
 */
#include "game/ads/ATTPopup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/Platform.h"

namespace game {

bool ATTPopup::Show() {
  // Refusing here leaves both the popup and the time scale untouched.
  if (!platform::AsksTrackingPermission()) {
    engine::Log::Info("ATTPopup: this device does not ask for tracking permission");
    return false;
  }
  gameObject()->SetActive(true);
  engine::Time::SetTimeScale(0);
  return true;
}

void ATTPopup::Close() {
  RequestAuthorizationTracking();
  // Time resumes at normal speed, whatever the scale was before Show.
  engine::Time::SetTimeScale(1);
  gameObject()->SetActive(false);
}

void ATTPopup::RequestAuthorizationTracking() {
  if (!platform::AsksTrackingPermission()) return;
  ++authorizationRequests;
}

void ATTPopup::OnEnable() {
  if (auto* b = attButton.Get()) b->onClick.Add(this, [this] { Close(); });
}

void ATTPopup::OnDisable() {
  if (auto* b = attButton.Get()) b->onClick.Remove(this);
}

}  // namespace game
