#pragma once
// Plain data that the ad services hand to the game: what an ad is, why it failed, what it paid.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AdKind { Interstitial, Rewarded, Banner, Mrec, AppOpen };
// "interstitial", "rewarded", "banner", "mrec", "appopen": the names settings use.
const char* AdKindName(AdKind kind);
// The mediation service's format label ("INTER", "REWARDED", "BANNER", "MREC", "APPOPEN").
const char* AdFormatLabel(AdKind kind);

// One ad of the mediation service, as its events describe it. `revenue` is in currency units (USD).
struct AdInfo {
  std::string adUnitIdentifier;
  std::string adFormat;
  std::string networkName;
  std::string placement;
  double revenue = 0;
};

struct AdError {
  int code = 0;
  std::string message;
};

// A paid impression of the ad-network service: micro-units of the currency.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// What the mediation service reports once it has started.
struct SdkConfiguration {
  std::string countryCode;
};

// Where a banner or MREC sits on the screen.
enum class AdPosition { TopCenter, BottomCenter, Centered };

// Text extras of an ad-network request ("collapsible" = "bottom", ...).
struct AdRequest {
  std::vector<std::pair<std::string, std::string>> extras;
  const std::string* Extra(const std::string& key) const {
    for (auto& [k, v] : extras)
      if (k == key) return &v;
    return nullptr;
  }
};

}  // namespace platform
