#pragma once
// The consent check. On its first frame it asks the consent service whether a consent form is needed,
// shows it when it is (the game stands still meanwhile), decides from the stored additional-consent
// string whether the user consented to our ad vendor, hands that to Ads and remembers a refusal under
// "isUserclickedDontConsent". A refusal can be asked again at the levels of a UMPRequestAtLevel.
#include "game/foundation/LazySingleton.h"
#include "platform/ConsentService.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Levels at which a refused consent is asked again. In JSON: {"levels": [3, 10]}.
struct UMPRequestAtLevel {
  std::vector<int> levels;
  bool isConstainLevel(int level) const;
};

class UMPManager : public foundation::LazySingleton<UMPManager> {
 public:
  static constexpr const char* kDontConsentKey = "isUserclickedDontConsent";
  static constexpr const char* kAddtlConsentKey = "IABTCF_AddtlConsent";
  // The vendor of the additional-consent list whose consent lets ads be personalised.
  static constexpr const char* kVendorId = "2878";

  std::optional<UMPRequestAtLevel> requestLevels;
  bool isTest = false;
  std::vector<std::string> testDeviceHashIDs;
  std::function<void(bool)> complete;
  static inline bool isUMPCheckComplete = false;
  static inline bool canShowAd = false;

  // 1 in the key-value store: the user declined.
  bool isUserclickedDontConsent() const;
  void SetUserclickedDontConsent(bool value);

  void CheckUMP(std::function<void(bool)> onComplete);
  void OnConsentInfoUpdated(std::optional<platform::ConsentError> consentError);
  void OnFinishCheckUMP(bool canShowAds);
  bool isCMPConsent();
  void CheckResetAndRequestPopupCMP(int level);
  static void UpdateLevelFromFirebase(const std::string& json);

  void OnStart() override;
};

}  // namespace game
