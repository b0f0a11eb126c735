/*
 * Runs interstitial, rewarded, banner and MRec ads through the platform's mediation service.
 * Handlers added on enable mostly record what happened in flags and retry timers, and OnUpdate
 * acts on those, so the completion of an ad that was shown runs in the frame update and not inside
 * the service's event. Init reads the ids that later calls pass on; OnStart starts the service,
 * whose callback begins the first loads. Interstitial requests that cannot show an ad complete at
 * once, so the game's flow does not wait on them.
 */
#include "game/ads/Ads.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "game/ads/BannerManager.h"
#include "game/ads/TrackRevenueUtils.h"
#include "game/analytics/Analytic.h"
#include "platform/ads/AdServices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace game {
namespace {

platform::MediationService& Mediation() { return platform::AdServices::Mediation(); }

void ReportRevenue(const platform::AdInfo& info) {
  TrackRevenueUtils::SendRevenueMAXToAppFlyers(&info);
  TrackRevenueUtils::SendRevenueMAXToFirebase(&info);
}

// Runs a completion that is no longer pending, so that it runs at most once whatever it does.
void RunOnce(std::function<void()>& slot) {
  std::function<void()> fn = std::move(slot);
  // A moved-from std::function has an unspecified value, so it is cleared explicitly. Doing this
  // before the call lets the completion store a new one in the same slot.
  slot = nullptr;
  if (fn) fn();
}

}  // namespace

// Doubles with each failure up to the sixth: 1 gives 2 s, 3 gives 8 s, 6 or more gives 64 s.
float Ads::RetryDelay(int failures) { return std::pow(2.0f, static_cast<float>(std::min(6, std::max(0, failures)))); }

void Ads::Init() {
  // A new run: nothing has loaded yet.
  IsMrectLoaded = false;
  // These two flags are static, so they would otherwise keep their values from an earlier
  // instance.
  adsInitedComplete = false;
  APP_KEY = engine::Settings::GetString("adsSdkKey");
  intersititialAdUnitId = engine::Settings::GetString("interstitial");
  rewardAdUnitID = engine::Settings::GetString("rewarded");
  bannerAdUnitId = engine::Settings::GetString("banner");
  mrecAdUnitId = engine::Settings::GetString("mrec");
}

void Ads::OnEnable() { Subscribe(); }

// The handlers capture this, so they are removed before the object can go away.
void Ads::OnDisable() {
  platform::MediationService& m = Mediation();
  m.interstitialEvents.Remove(this);
  m.rewardedEvents.Remove(this);
  m.bannerEvents.Remove(this);
  m.mrecEvents.Remove(this);
}

void Ads::Subscribe() {
  platform::MediationService& m = Mediation();
  using platform::AdError;
  using platform::AdInfo;

  auto& inter = m.interstitialEvents;
  // A success clears the count, so the next failure waits 2 s again.
  inter.loaded.Add(this, [this](AdInfo) { retryAttempt = 0; });
  inter.loadFailed.Add(this, [this](AdError error, AdInfo) {
    ++retryAttempt;
    retryInterstitialIn = RetryDelay(retryAttempt);
    engine::Log::Warningf("interstitial failed to load ({}); retrying in {} s", error.message, retryInterstitialIn);
  });
  inter.displayed.Add(this, [this](AdInfo) {
    engine::Time::SetTimeScale(0);
    isShowingIntersititial = true;
  });
  inter.displayFailed.Add(this, [this](AdError error, AdInfo) {
    engine::Log::Warningf("interstitial failed to show: {}", error.message);
    LoadInterstitial();
    // The caller goes on as if the ad had closed (a victory must still reach the home screen).
    if (isShowingIntersititial) {
      isShowingIntersititial = false;
      requestCallBackIntersititial = true;
    }
  });
  inter.hidden.Add(this, [this](AdInfo) {
    engine::Time::SetTimeScale(1);
    // The cap counts from the moment the ad closes, not from when it opened.
    showFullCountTime = 0;
    requestCallBackIntersititial = true;
    LoadInterstitial();
    isShowingIntersititial = false;
  });
  inter.revenuePaid.Add(this, [](AdInfo info) { ReportRevenue(info); });

  auto& reward = m.rewardedEvents;
  reward.loaded.Add(this, [this](AdInfo) { retryAttemptReward = 0; });
  reward.loadFailed.Add(this, [this](AdError error, AdInfo) {
    ++retryAttemptReward;
    retryRewardedIn = RetryDelay(retryAttemptReward);
    engine::Log::Warningf("rewarded video failed to load ({}); retrying in {} s", error.message, retryRewardedIn);
  });
  reward.displayed.Add(this, [this](AdInfo) {
    engine::Time::SetTimeScale(0);
    isShowingReward = true;
  });
  reward.displayFailed.Add(this, [this](AdError error, AdInfo) {
    engine::Log::Warningf("rewarded video failed to show: {}", error.message);
    LoadRewardedAd();
    isShowingReward = false;  // nothing is on screen: no payout, the player may try again
  });
  // Only noted here; OnUpdate pays out, so it does not matter whether this event comes before or
  // after hidden.
  reward.rewardReceived.Add(this, [this](AdInfo) { rewarded = true; });
  reward.hidden.Add(this, [this](AdInfo) {
    LoadRewardedAd();
    engine::Time::SetTimeScale(1);
    isShowingReward = false;
  });
  reward.revenuePaid.Add(this, [](AdInfo info) { ReportRevenue(info); });

  m.bannerEvents.loaded.Add(this, [this](AdInfo) {
    // The callback is kept, so each later load or failure reports to it again.
    if (bannerLoadCompleteCallback) bannerLoadCompleteCallback(true);
  });
  m.bannerEvents.loadFailed.Add(this, [this](AdError, AdInfo) {
    if (bannerLoadCompleteCallback) bannerLoadCompleteCallback(false);
  });
  m.bannerEvents.revenuePaid.Add(this, [](AdInfo info) { ReportRevenue(info); });
  m.mrecEvents.loaded.Add(this, [](AdInfo) {
    IsMrectLoaded = true;
    OnMRectLoaded.Raise();
  });
  m.mrecEvents.revenuePaid.Add(this, [](AdInfo info) { ReportRevenue(info); });
}

void Ads::OnStart() { Initialize(); }

void Ads::Initialize() {
  engine::Log::Info("Max init");
  Mediation().SetSdkKey(APP_KEY);
  // A handle instead of this, because the service may answer after the object is gone.
  engine::Handle<Ads> self(this);
  Mediation().Initialize([self](const platform::SdkConfiguration&) {
    Ads* ads = self.Get();
    if (!ads) return;
    ads->LoadAds();
    adsInitedComplete = true;
  });
  // Set as soon as the start is requested; adsInitedComplete is the flag that waits for the
  // answer.
  initedAds = true;
}

void Ads::LoadAds() {
  // A repeated start callback must not load again or create the MRec twice.
  if (firstLoaded) return;
  firstLoaded = true;
  LoadInterstitial();
  LoadRewardedAd();
  InitializeMRecAds();
}

void Ads::LoadInterstitial() {
  // -1 means no retry is waiting, so any load cancels a pending one. LoadRewardedAd does the same.
  retryInterstitialIn = -1;
  Mediation().LoadInterstitial(intersititialAdUnitId);
}

void Ads::LoadRewardedAd() {
  retryRewardedIn = -1;
  Mediation().LoadRewardedAd(rewardAdUnitID);
}

void Ads::InitializeMRecAds() { Mediation().CreateMRec(mrecAdUnitId, platform::AdPosition::TopCenter); }

void Ads::OnUpdate() {
  if (rewarded) {
    // Cleared first, so one reward event pays out once.
    rewarded = false;
    if (rewardCompleteCallback) rewardCompleteCallback();
    Analytic::Instance()->Rewward(rewardPlacement, RewwardEvent::Claimed);
  }
  float dt = engine::Time::deltaTime();
  showFullCountTime += dt;
  // Retries wait on game time: they stand still while the game is paused.
  if (retryInterstitialIn >= 0 && (retryInterstitialIn -= dt) <= 0) LoadInterstitial();
  if (retryRewardedIn >= 0 && (retryRewardedIn -= dt) <= 0) LoadRewardedAd();
  // Needs both parts: a close that arrives with no completion stays pending, which is why
  // ShowInterstitial clears the flag.
  if (interstitialCompleteCallback && requestCallBackIntersititial) {
    requestCallBackIntersititial = false;
    RunOnce(interstitialCompleteCallback);
  }
}

// The completion runs at once when ads are off, the cap has not passed or nothing is loaded. Only
// an ad handed to the service defers it, until that ad closes or fails to show.
void Ads::ShowInterstitial(std::function<void()> complete, const std::string& placemancet) {
  ++interstitialRequests;
  lastPlacement = placemancet;
  if (!initedAds || !ActiveAds) {
    if (complete) complete();
    return;
  }
  // A close left over from an earlier ad must not run this completion a second time.
  requestCallBackIntersititial = false;
  interstitialCompleteCallback = std::move(complete);
  // Were CappingTime 30, a request 12 s after the last close would skip the ad and just complete.
  if (showFullCountTime < CappingTime) {
    RunOnce(interstitialCompleteCallback);
    return;
  }
  if (Mediation().IsInterstitialReady(intersititialAdUnitId)) {
    // Set before the displayed event, so that a failure to show can still release the caller.
    isShowingIntersititial = true;
    Mediation().ShowInterstitial(intersititialAdUnitId, placemancet);
    return;
  }
  LoadInterstitial();
  RunOnce(interstitialCompleteCallback);
}

void Ads::ShowVideoReward(std::function<void()> complete, const std::string& placement) {
  ++rewardRequests;
  lastPlacement = placement;
  rewardPlacement = placement;
  Analytic::Instance()->Rewward(placement, RewwardEvent::Click);
  engine::Log::Info("Show video reward: " + placement);
  if (!initedAds || !ActiveAds) {
    if (complete) complete();  // ads off or not started: a free payout
    return;
  }
  // Drops a reward left from an earlier ad, which would otherwise pay out this new completion.
  rewarded = false;
  rewardCompleteCallback = std::move(complete);
  if (Mediation().IsRewardedAdReady(rewardAdUnitID)) {
    isShowingReward = true;
    Mediation().ShowRewardedAd(rewardAdUnitID, placement);
    Analytic::Instance()->Rewward(placement, RewwardEvent::Show);
  }
  // Nothing ready: nothing happens; the loader keeps trying and the player may tap again.
}

bool Ads::IsReadyInter() const { return initedAds && Mediation().IsInterstitialReady(intersititialAdUnitId); }

void Ads::UpdateConsent(bool isConsent) {
  consent = isConsent;
  Mediation().SetHasUserConsent(isConsent);
}

void Ads::RequestBanner(std::function<void(bool)> complete) {
  // Stored before the banner is created, so a load event raised early finds it.
  bannerLoadCompleteCallback = std::move(complete);
  Mediation().CreateBanner(bannerAdUnitId, platform::AdPosition::BottomCenter);
  Mediation().SetBannerBackgroundColor(bannerAdUnitId, engine::Color::White());
}

void Ads::ShowBanner() {
  if (initedAds) Mediation().ShowBanner(bannerAdUnitId);
}

void Ads::HideBanner() {
  if (initedAds) Mediation().HideBanner(bannerAdUnitId);
}

void Ads::ShowMRect(engine::Vec2 pos) {
  Mediation().ShowMRec(mrecAdUnitId);
  Mediation().UpdateMRecPosition(mrecAdUnitId, pos.x, pos.y);
  // The MRec and the banner take turns: showing one hides the other.
  if (BannerManager::HasInstance()) BannerManager::Instance()->HideBanner();
}

void Ads::HideMRect() {
  if (IsMrectLoaded) Mediation().HideMRec(mrecAdUnitId);
  // The banner comes back even if no MRec had loaded.
  if (BannerManager::HasInstance()) BannerManager::Instance()->Show();
}

}  // namespace game
