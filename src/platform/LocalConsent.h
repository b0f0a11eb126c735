#pragma once
// The desktop consent service. Whether a form is required comes from settings.json: "consentRegion"
// ("EEA" or "UK" require one; anything else, or none, does not) unless test mode forces the geography.
// A required form is drawn by the game's presenter (consent, do not consent, manage). The choice is
// written as IAB TCF values into NativePreferences, where the Android bridge's desktop back end reads
// them for PlayerPrefsNative:
//   IABTCF_gdprApplies 1, IABTCF_PolicyVersion 4, IABTCF_CmpSdkVersion 1,
//   IABTCF_PurposeConsents "1101..." (one digit a purpose, purpose 1 first),
//   IABTCF_AddtlConsent "1~" + the ad partners' ids joined by "." (only "1~" when refused),
//   and "ConsentStatus" (the service's own record that a choice was made).
#include "platform/ConsentService.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class LocalConsent final : public ConsentService {
 public:
  explicit LocalConsent(std::string region);
  static std::unique_ptr<LocalConsent> FromSettings();

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) override;
  void Reset() override;
  void LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) override;
  bool CanRequestAds() const override;
  ConsentStatus GetConsentStatus() const override { return status_; }

  // The purposes the form lists, and the ad partners of the additional-consent list.
  static const std::vector<ConsentPurpose>& Purposes();
  static const std::vector<std::string>& PartnerIds();
  // Writes a choice as the stored consent values.
  static void StoreChoice(const ConsentChoice& choice);
  static bool RegionRequiresConsent(const std::string& region);

 private:
  std::string region_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool formShowing_ = false;
  std::shared_ptr<LocalConsent*> alive_;  // read by the form's answer, which may outlive this service
};

}  // namespace platform
