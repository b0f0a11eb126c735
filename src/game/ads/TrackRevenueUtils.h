#pragma once
// Every paid ad impression is reported twice, at once and at every level: to the attribution service as
// ad revenue and to analytics as "ad_impression". Amounts are in USD; the ad network's values come in
// micro-units and are converted in single precision.
#include "platform/ads/AdTypes.h"

namespace game {

class TrackRevenueUtils {
 public:
  // Impressions of the mediation service (interstitial, rewarded video, banner, MREC).
  static void SendRevenueMAXToAppFlyers(const platform::AdInfo* impressionData);
  static void SendRevenueMAXToFirebase(const platform::AdInfo* impressionData);
  // Impressions of the ad network (app-open ad, collapsible banner), reported with the app-open labels.
  static void SendRevenueAdmobOpenAdToAppFlyer(const platform::AdValue& adValue);
  static void SendAdmodValueToFirebase(const platform::AdValue& adValue);
  // value ÷ 1,000,000 in single precision.
  static float MicrosToUnits(int64_t micros) { return static_cast<float>(micros) / 1000000.0f; }
};

}  // namespace game
