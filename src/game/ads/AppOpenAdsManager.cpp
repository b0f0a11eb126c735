/*
 * Loads one app-open ad and shows it when the app returns to the foreground. Start-up picks the ad
 * unit and starts the network, whose callback requests the ad; a successful answer stores the ad
 * with its expiry time and hooks up its events. A foreground change then goes through the
 * availability check before anything is shown. The ad's own events pause and resume the game and
 * report paid impressions.
 */
#include "game/ads/AppOpenAdsManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "game/ads/TrackRevenueUtils.h"
#include "platform/ads/AdServices.h"

#include <optional>

namespace game {
namespace {
platform::AdNetworkService& Network() { return platform::AdServices::Network(); }
}  // namespace

// OnStart copies this value into adUnit, so Init has to run first.
void AppOpenAdsManager::Init() { androidAdUnit = engine::Settings::GetString("appopen"); }

void AppOpenAdsManager::OnEnable() {
  // There is no OnDisable here, so the handler survives a disable. Removing it first keeps a
  // second enable from registering it twice, which would ask for the ad twice on one foreground
  // change.
  Network().appStateChanged.Remove(this);
  Network().appStateChanged.Add(this, [this](platform::AppState state) { OnAppStateChanged(state); });
}

void AppOpenAdsManager::OnDestroy() {
  if (engine::Engine::IsInitialised()) Network().appStateChanged.Remove(this);
}

void AppOpenAdsManager::OnStart() {
  adUnit = usingTestAds ? TestAdUnit : androidAdUnit;
  // The network may answer after this object is gone; the handle then gives null and the callback
  // does nothing.
  engine::Handle<AppOpenAdsManager> self(this);
  Network().Initialize([self] {
    if (AppOpenAdsManager* m = self.Get()) m->LoadAppOpenAd();
  });
}

void AppOpenAdsManager::LoadAppOpenAd() {
  // Emptying the pointer before the request keeps IsAdAvailable false while the load runs and
  // after it fails.
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  engine::Log::Info("Loading the app open ad.");
  engine::Handle<AppOpenAdsManager> self(this);
  Network().LoadAppOpenAd(adUnit, platform::AdRequest{},
                          [self](std::shared_ptr<platform::AppOpenAd> ad, std::optional<platform::AdError> error) {
                            AppOpenAdsManager* m = self.Get();
                            if (!m) return;
                            if (!ad || error) {
                              engine::Log::Error("app open ad failed to load an ad with error : " +
                                                 (error ? error->message : std::string("no ad")));
                              return;
                            }
                            engine::Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
                            // The lifetime runs from the answer, not from the request.
                            m->_expireTime = Now() + kLifetime;
                            m->appOpenAd = std::move(ad);
                            m->SubscribeAdEvents();
                          });
}

// The handlers live on the ad object, so every newly loaded ad needs them again. appOpenAd must
// already be set, as it is dereferenced unchecked.
void AppOpenAdsManager::SubscribeAdEvents() {
  platform::AppOpenAd& ad = *appOpenAd;
  ad.OnAdPaid.Add(this, [](platform::AdValue value) {
    engine::Log::Infof("App open ad paid {} {}.", value.valueMicros, value.currencyCode);
    TrackRevenueUtils::SendRevenueAdmobOpenAdToAppFlyer(value);
    TrackRevenueUtils::SendAdmodValueToFirebase(value);
  });
  ad.OnAdImpressionRecorded.Add(this, [] { engine::Log::Info("App open ad recorded an impression."); });
  ad.OnAdClicked.Add(this, [] { engine::Log::Info("App open ad was clicked."); });
  ad.OnAdFullScreenContentOpened.Add(this, [] {
    engine::Log::Info("App open ad full screen content opened.");
    engine::Time::SetTimeScale(0);
  });
  ad.OnAdFullScreenContentClosed.Add(this, [] { engine::Time::SetTimeScale(1); });
  ad.OnAdFullScreenContentFailed.Add(this, [](platform::AdError) {});
}

// The expiry is exclusive: an ad loaded at 10:00 is available until just before 14:00.
bool AppOpenAdsManager::IsAdAvailable() const { return appOpenAd && appOpenAd->CanShowAd() && Now() < _expireTime; }

void AppOpenAdsManager::ShowAppOpenAd() {
  // The age of the ad is not checked here, only in IsAdAvailable, so a direct caller can show one
  // older than kLifetime if the network still allows it.
  if (appOpenAd && appOpenAd->CanShowAd()) {
    engine::Log::Info("Showing app open ad.");
    appOpenAd->Show();
  } else {
    engine::Log::Error("App open ad is not ready yet.");
  }
}

void AppOpenAdsManager::OnAppStateChanged(platform::AppState state) {
  if (state == platform::AppState::Foreground && IsAdAvailable()) ShowAppOpenAd();
}

void ApplovinOpenAdsManager::ShowAdIfReady() {
  platform::MediationService& m = platform::AdServices::Mediation();
  if (m.IsAppOpenAdReady(AppOpenAdUnitId)) {
    m.ShowAppOpenAd(AppOpenAdUnitId);
  } else {
    m.LoadAppOpenAd(AppOpenAdUnitId);
  }
}

}  // namespace game
