#pragma once
// The consent form the game draws for the consent service, the tracking-permission popup ("ATTPopup"
// prefab), and the managers every start brings up on the home screen.
#include "platform/ConsentService.h"

#include <vector>

namespace game {
class ConsentForm;
}

namespace content {
// Hands the form to the consent service and registers the popup prefab.
void RegisterConsentScreens();
// A new form on a canvas of its own, above everything, inactive until opened.
game::ConsentForm* BuildConsentForm(const std::vector<platform::ConsentPurpose>& purposes);
// The managers the home screen brings up: the consent check (a UMPManager the scene carries; the first
// copy of a run stays, later ones go) and analytics, which starts its service and fetches the remote values.
void AddStartupManagers();
}  // namespace content
