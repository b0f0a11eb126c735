/*
 * Holds the game still while the consent service answers, then turns the answer into ad settings.
 * OnStart and CheckResetAndRequestPopupCMP both enter through CheckUMP, which stores the callback
 * and sends the request; the replies arrive later in OnConsentInfoUpdated and in the form
 * callback. While the manager exists, each path through those replies ends in complete.
 * OnFinishCheckUMP behind it sets the time scale back to 1, so a new early return has to call
 * complete too.
 */
#include "game/ads/UMPManager.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "game/ads/Ads.h"
#include "game/foundation/PlayerPrefsNative.h"

namespace game {
namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }
}  // namespace

bool UMPRequestAtLevel::isConstainLevel(int level) const {
  for (int l : levels)
    if (l == level) return true;
  return false;
}

bool UMPManager::isUserclickedDontConsent() const { return engine::PlayerPrefs::GetInt(kDontConsentKey, 0) == 1; }

void UMPManager::SetUserclickedDontConsent(bool value) { engine::PlayerPrefs::SetInt(kDontConsentKey, value ? 1 : 0); }

void UMPManager::OnStart() {
  isUMPCheckComplete = false;
  CheckUMP([this](bool canShowAds) { OnFinishCheckUMP(canShowAds); });
}

void UMPManager::CheckUMP(std::function<void(bool)> onComplete) {
  complete = std::move(onComplete);
  engine::Time::SetTimeScale(0);
  platform::ConsentService& consent = platform::ConsentService::Get();
  platform::ConsentRequestParameters parameters;
  if (isTest) {
    consent.Reset();
    parameters.debug = true;
    parameters.geography = platform::DebugGeography::EEA;
    parameters.testDeviceHashedIds = testDeviceHashIDs;
  }
  // A handle rather than this, because the reply may come after the manager is gone; it is then
  // dropped.
  engine::Handle<UMPManager> self(this);
  consent.RequestConsentInfoUpdate(parameters, [self](std::optional<platform::ConsentError> error) {
    if (UMPManager* m = self.Get()) m->OnConsentInfoUpdated(std::move(error));
  });
}

void UMPManager::OnConsentInfoUpdated(std::optional<platform::ConsentError> consentError) {
  if (consentError) {
    engine::Log::Error(consentError->message);
    // A failed request counts as permission to show ads and leaves the stored refusal as it was.
    if (complete) complete(true);
    return;
  }
  engine::Handle<UMPManager> self(this);
  platform::ConsentService::Get().LoadAndShowConsentFormIfRequired([self](std::optional<platform::ConsentError> formError) {
    UMPManager* m = self.Get();
    if (!m) return;
    if (formError) {
      engine::Log::Error(formError->message);
      if (m->complete) m->complete(true);
      return;
    }
    platform::ConsentService& consent = platform::ConsentService::Get();
    engine::Log::Info(std::string("ConsentInformation.CanRequestAds: ") + TrueFalse(consent.CanRequestAds()));
    engine::Log::Info(std::string("ConsentInformation.ConsentStatus: ") + platform::ToString(consent.GetConsentStatus()));
    // The outcome rests on the stored vendor string; CanRequestAds and the consent status are only
    // logged.
    bool consented = m->isCMPConsent();
    engine::Log::Info(std::string("ConsentInformation isConsent: ") + TrueFalse(consented));
    m->SetUserclickedDontConsent(!consented);
    if (m->complete) m->complete(consented);
  });
}

bool UMPManager::isCMPConsent() {
  // A missing string reads as "NO", which does not contain the vendor id and so counts as no
  // consent.
  std::string myConsent = Qarn::Utils::PlayerPrefsNative::GetString(kAddtlConsentKey, "NO");
  engine::Log::Error("isCMPConsent: myConsent :" + myConsent);
  if (myConsent.find(kVendorId) != std::string::npos) {
    engine::Log::Error("isCMPConsent: OK");
    return true;
  }
  return false;
}

void UMPManager::OnFinishCheckUMP(bool canShowAds) {
  canShowAd = canShowAds;
  isUMPCheckComplete = true;
  engine::Time::SetTimeScale(1);
  // Ads get the vendor answer, not canShowAds: after a service error canShowAd is true while this
  // may still be false.
  Ads::Instance()->UpdateConsent(isCMPConsent());
  engine::Log::Info(std::string("ConsentInformation.isCMPConsent: ") + TrueFalse(isCMPConsent()));
}

void UMPManager::CheckResetAndRequestPopupCMP(int level) {
  if (level == 1) return;
  // With levels [3, 10] and a stored refusal, level 3 asks again and level 4 does not. Level 1 has
  // already returned above, even when it is listed.
  if (!requestLevels || !requestLevels->isConstainLevel(level) || !isUserclickedDontConsent()) return;
  platform::ConsentService::Get().Reset();
  CheckUMP([this](bool canShowAds) { OnFinishCheckUMP(canShowAds); });
}

void UMPManager::UpdateLevelFromFirebase(const std::string& json) {
  if (json.empty()) return;
  try {
    engine::Json j = engine::Json::parse(json);
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    // Filled apart and moved in at the end, so a parse error keeps the earlier levels. An object
    // without "levels" replaces them with an empty list, and then no level asks again.
    UMPRequestAtLevel parsed;
    if (auto it = j.find("levels"); it != j.end()) parsed.levels = it->get<std::vector<int>>();
    Instance()->requestLevels = std::move(parsed);
  } catch (const std::exception& e) {
    engine::Log::Error("Cant UMP parse: " + json + "  EX:" + e.what());
  }
}

}  // namespace game
