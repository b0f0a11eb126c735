#pragma once
// The consent form the game draws for the consent service, the tracking-permission popup ("ATTPopup"
// prefab), and the consent check every start runs on the home screen.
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
// The UMPManager the home screen carries (the first copy of a run stays; later ones go).
void AddConsentCheck();
}  // namespace content
