#pragma once
// The consent service as the game calls it: update the consent information, show the consent form when
// it is required, read whether ads may be requested. On the desktop it is LocalConsent; a mobile back end
// would wrap its consent SDK behind the same calls.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* ToString(ConsentStatus status);

enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentRequestParameters {
  // Test mode: the geography forced, and the devices that may use it.
  bool debug = false;
  DebugGeography geography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;
};

struct ConsentError {
  int code = 0;
  std::string message;
};
using ConsentCallback = std::function<void(std::optional<ConsentError>)>;

// One purpose the user may consent to, as the form lists it.
struct ConsentPurpose {
  int id = 0;  // its number in the IAB list
  std::string name;
};

// What the user chose in the form: the purposes consented to, and whether the ad partners of the
// additional-consent list may use their data.
struct ConsentChoice {
  std::vector<int> purposes;
  bool partners = false;
};

// Draws the form and answers with the choice once the user dismissed it. The game registers one.
using ConsentFormPresenter =
    std::function<void(const std::vector<ConsentPurpose>& purposes, std::function<void(const ConsentChoice&)> chosen)>;

class ConsentService {
 public:
  virtual ~ConsentService() = default;
  // `done` runs on the main thread, later, with an error or nothing.
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, ConsentCallback done) = 0;
  // Forgets the stored consent, so the next update asks again.
  virtual void Reset() = 0;
  // Shows the form when the last update said it is required; `dismissed` runs once it is gone (or at
  // once, later, when no form was needed).
  virtual void LoadAndShowConsentFormIfRequired(ConsentCallback dismissed) = 0;
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus GetConsentStatus() const = 0;

  static ConsentService& Get();
  static void Set(std::unique_ptr<ConsentService> service);
  // Who draws the form; kept across engine resets.
  static void SetFormPresenter(ConsentFormPresenter presenter);
  static const ConsentFormPresenter& FormPresenter();
};

}  // namespace platform
