/*
 * Builds the payload for one paid impression and hands it to the attribution or the analytics
 * service within the same call. No state is kept between calls, so the senders can run in any
 * order, and a caller needs both senders of a pair to reach both services. The mediation senders
 * take a pointer and do nothing on null; the ad network senders take a reference and turn
 * micro-units into units first.
 */
#include "game/ads/TrackRevenueUtils.h"

#include "engine/Log.h"
#include "platform/AnalyticsService.h"
#include "platform/ads/AdServices.h"

#include <string>

namespace game {
namespace {
// Read from the mediation configuration for each report, so a changed code shows up in the next
// one.
std::string CountryCode() { return platform::AdServices::Mediation().Configuration().countryCode; }

// Straight to the analytics service: revenue is reported at every level and never waits in the queue.
void SendNow(std::string name, std::vector<platform::AnalyticsParameter> parameters) {
  // Logged before the send because name is moved from on the next line.
  engine::Log::Write(engine::LogLevel::Debug, "FIRE_BASE EVENT WITH PARAMENTERS: " + name);
  platform::AnalyticsService::Get().LogEvent(std::move(name), std::move(parameters));
}
}  // namespace

void TrackRevenueUtils::SendRevenueMAXToAppFlyers(const platform::AdInfo* impressionData) {
  if (!impressionData) return;
  platform::AdRevenue r;
  r.additionalParameters = {
      {"country", CountryCode()}, {"ad_unit", impressionData->adUnitIdentifier}, {"placement", impressionData->placement}};
  engine::Log::Write(engine::LogLevel::Debug, "revenue to appflyser: " + std::to_string(impressionData->revenue));
  r.monetizationNetwork = "applovinmax";
  r.mediationNetwork = platform::MediationNetwork::ApplovinMax;
  r.revenue = impressionData->revenue;
  r.currency = "USD";
  platform::AdServices::Attribution().LogAdRevenue(r);
}

void TrackRevenueUtils::SendRevenueMAXToFirebase(const platform::AdInfo* impressionData) {
  if (!impressionData) return;
  // The amount is narrowed to float and widened again, which matches the precision of
  // MicrosToUnits: 0.1 goes out as about 0.1000000015.
  SendNow("ad_impression", {{"ad_platform", std::string("AppLovin")},
                            {"ad_source", impressionData->networkName},
                            {"ad_unit_name", impressionData->adUnitIdentifier},
                            {"ad_format", impressionData->adFormat},
                            {"value", static_cast<double>(static_cast<float>(impressionData->revenue))},
                            {"country", CountryCode()},
                            {"currency", std::string("USD")}});
}

void TrackRevenueUtils::SendRevenueAdmobOpenAdToAppFlyer(const platform::AdValue& adValue) {
  platform::AdRevenue r;
  r.additionalParameters = {{"ad_unit", "openapp_admob"}};
  r.monetizationNetwork = "admob";
  r.mediationNetwork = platform::MediationNetwork::GoogleAdMob;
  // 2,500 micros become 0.0025. Above 16,777,216 micros the cast to float may round before the
  // division.
  r.revenue = MicrosToUnits(adValue.valueMicros);
  r.currency = "USD";
  platform::AdServices::Attribution().LogAdRevenue(r);
}

void TrackRevenueUtils::SendAdmodValueToFirebase(const platform::AdValue& adValue) {
  SendNow("ad_impression", {{"ad_platform", std::string("ADMOD")},
                            {"ad_source", std::string("admob")},
                            {"ad_unit_name", std::string("openapp")},
                            {"ad_format", std::string("DeafaultOpenApp")},
                            {"value", static_cast<double>(MicrosToUnits(adValue.valueMicros))},
                            {"currency", std::string("USD")}});
}

}  // namespace game
