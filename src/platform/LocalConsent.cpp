/*
 * Decides whether a consent form is needed, has the presenter show it and records the answer in
 * NativePreferences. RequestConsentInfoUpdate must come first: it moves status_ from Unknown to
 * NotRequired, Required or Obtained, and LoadAndShowConsentFormIfRequired acts on that result.
 * Both report through Answer, which posts to the main thread, so a caller's callback does not run
 * inside its own call. Obtained means that a choice was made, whether or not the user agreed.
 */
#include "platform/LocalConsent.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/MainThread.h"
#include "platform/NativePreferences.h"
#include "platform/ServiceSlot.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace platform {
namespace {
// The presence of this key marks an earlier choice; RequestConsentInfoUpdate does not look at its
// text.
constexpr const char* kStatusKey = "ConsentStatus";

ServiceSlot<ConsentService>& Slot() {
  static auto* slot =
      new ServiceSlot<ConsentService>([] { return std::unique_ptr<ConsentService>(LocalConsent::FromSettings()); });
  return *slot;
}

// Held outside the service, so replacing the service through Set keeps the presenter. It is empty
// until SetFormPresenter is called.
ConsentFormPresenter& Presenter() {
  static ConsentFormPresenter p;
  return p;
}

void Answer(const ConsentCallback& done, std::optional<ConsentError> error) {
  MainThread::Post([done, error] {
    if (done) done(error);
  });
}
}  // namespace

const char* ToString(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::NotRequired: return "NOT_REQUIRED";
    case ConsentStatus::Required: return "REQUIRED";
    case ConsentStatus::Obtained: return "OBTAINED";
    case ConsentStatus::Unknown: break;
  }
  return "UNKNOWN";
}

ConsentService& ConsentService::Get() { return Slot().Get(); }
void ConsentService::Set(std::unique_ptr<ConsentService> service) { Slot().Set(std::move(service)); }
void ConsentService::SetFormPresenter(ConsentFormPresenter presenter) { Presenter() = std::move(presenter); }
const ConsentFormPresenter& ConsentService::FormPresenter() { return Presenter(); }

LocalConsent::LocalConsent(std::string region) : region_(std::move(region)) {}

std::unique_ptr<LocalConsent> LocalConsent::FromSettings() {
  return std::make_unique<LocalConsent>(engine::Settings::GetString("consentRegion"));
}

bool LocalConsent::RegionRequiresConsent(const std::string& region) {
  std::string r = region;
  // The unsigned char parameter matters because toupper is undefined for negative char values.
  // Case is ignored but spaces are not: "eea" matches, " EEA" does not.
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return r == "EEA" || r == "UK";
}

const std::vector<ConsentPurpose>& LocalConsent::Purposes() {
  static const std::vector<ConsentPurpose> purposes = {
      {1, "Store and/or access information on a device"},
      {2, "Use limited data to select advertising"},
      {3, "Create profiles for personalised advertising"},
      {4, "Use profiles to select personalised advertising"},
      {7, "Measure advertising performance"},
      {9, "Understand audiences through statistics"},
      {10, "Develop and improve services"},
  };
  return purposes;
}

const std::vector<std::string>& LocalConsent::PartnerIds() {
  static const std::vector<std::string> ids = {"89", "1301", "2878"};
  return ids;
}

void LocalConsent::StoreChoice(const ConsentChoice& choice) {
  // One digit for each of 11 purposes, with id 1 at index 0: a choice of 1 and 3 gives
  // "10100000000". Ids outside 1 to 11 are skipped, so they cannot write past the string.
  std::string purposes(11, '0');
  for (int id : choice.purposes)
    if (id >= 1 && id <= 11) purposes[static_cast<size_t>(id - 1)] = '1';
  std::string additional = "1~";
  // Partners are accepted or refused as a whole: accepting gives "1~89.1301.2878", refusing leaves
  // "1~".
  if (choice.partners) {
    const auto& ids = PartnerIds();
    for (size_t i = 0; i < ids.size(); ++i) additional += (i ? "." : "") + ids[i];
  }
  NativePreferences::SetInt("IABTCF_gdprApplies", 1);
  NativePreferences::SetInt("IABTCF_PolicyVersion", 4);
  NativePreferences::SetInt("IABTCF_CmpSdkVersion", 1);
  NativePreferences::SetString("IABTCF_PurposeConsents", purposes);
  NativePreferences::SetString("IABTCF_AddtlConsent", additional);
  // Written for a refusal too, so the user is not asked again on the next run.
  NativePreferences::SetString(kStatusKey, ToString(ConsentStatus::Obtained));
}

void LocalConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) {
  bool required = RegionRequiresConsent(region_);
  // Test mode overrides the region in either direction; with any other geography the region's
  // result stands.
  if (parameters.debug && parameters.geography == DebugGeography::EEA) required = true;
  if (parameters.debug && parameters.geography == DebugGeography::NotEEA) required = false;
  if (!required) {
    status_ = ConsentStatus::NotRequired;
  } else {
    // The status is set before the answer is posted, so a caller may read it as soon as this
    // method returns.
    status_ = NativePreferences::GetString(kStatusKey) ? ConsentStatus::Obtained : ConsentStatus::Required;
  }
  Answer(done, std::nullopt);
}

void LocalConsent::Reset() {
  // Removing the status key along with the values makes the next update report Required again
  // where a form is needed.
  NativePreferences::Remove({"IABTCF_gdprApplies", "IABTCF_PolicyVersion", "IABTCF_CmpSdkVersion",
                             "IABTCF_PurposeConsents", "IABTCF_AddtlConsent", kStatusKey});
  status_ = ConsentStatus::Unknown;
}

void LocalConsent::LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) {
  // Unknown is an error here, since nothing yet says whether a form is needed. NotRequired and
  // Obtained succeed at once without a form.
  if (status_ == ConsentStatus::Unknown) {
    Answer(dismissed, ConsentError{1, "the consent information was not updated first"});
    return;
  }
  if (status_ != ConsentStatus::Required) {
    Answer(dismissed, std::nullopt);
    return;
  }
  if (formShowing_) {
    Answer(dismissed, ConsentError{2, "a consent form is already showing"});
    return;
  }
  const ConsentFormPresenter& presenter = Presenter();
  if (!presenter) {
    Answer(dismissed, ConsentError{3, "no consent form can be drawn here"});
    return;
  }
  // Set before the presenter is called, because a presenter that answers immediately clears it
  // again; setting it afterwards would leave it stuck at true.
  formShowing_ = true;
  // The service may be gone (the engine reset) by the time the user answers.
  auto alive = std::make_shared<LocalConsent*>(this);
  // The service holds the only lasting strong reference, so the token expires with it. The form's
  // callback then skips the members but still stores the choice and answers the caller, neither of
  // which needs the object.
  alive_ = alive;
  presenter(Purposes(), [weak = std::weak_ptr<LocalConsent*>(alive), dismissed](const ConsentChoice& choice) {
    StoreChoice(choice);
    if (auto self = weak.lock()) {
      (*self)->formShowing_ = false;
      (*self)->status_ = ConsentStatus::Obtained;
    }
    Answer(dismissed, std::nullopt);
  });
}

bool LocalConsent::CanRequestAds() const {
  return status_ == ConsentStatus::Obtained || status_ == ConsentStatus::NotRequired;
}

}  // namespace platform
