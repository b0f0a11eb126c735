#pragma once
// Full-screen ads in tests. Ads are real: an interstitial shows for its countdown, a video pays only when
// watched to the end, one frame after the grant. A test that reaches an ad either watches or closes it:
//
//   Win().nothankButton->Press();
//   ASSERT_TRUE(testsupport::WatchAd());   // waits for the ad, plays it to the end, runs its completion
//
// A test that is not about ads may call WatchAdsAtOnce() first: every full-screen ad then ends the frame
// after it shows, as if watched (the settings.json member "adsWatchAtOnce" does the same for a run).
#include "engine/Engine.h"
#include "game/ads/Ads.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/LocalAdServer.h"

namespace testsupport {

inline bool AdOnScreen() { return platform::LocalAdServer::Get().IsFullScreenShowing(); }

// Runs frames until a full-screen ad is on screen; false when none came within `maxFrames`.
inline bool UntilAdShown(int maxFrames = 600) {
  for (int i = 0; i < maxFrames && !AdOnScreen(); ++i) engine::Engine::RunFrames(1);
  return AdOnScreen();
}

// Waits for the ad, plays it to its end (a video earns its reward) and closes it, then runs the two
// frames in which the close is reported and the completion runs.
inline bool WatchAd(int maxFrames = 600) {
  if (!UntilAdShown(maxFrames)) return false;
  platform::LocalAdServer::Get().WatchFullScreenAd();
  engine::Engine::RunFrames(2);
  return true;
}

// Waits for the ad and closes it at once: a video closed early pays nothing.
inline bool CloseAd(int maxFrames = 600) {
  if (!UntilAdShown(maxFrames)) return false;
  platform::LocalAdServer::Get().CloseFullScreenAd();
  engine::Engine::RunFrames(2);
  return true;
}

// Runs frames until Ads has started and has an interstitial and a rewarded video loaded.
inline bool UntilAdsReady(int maxFrames = 600) {
  auto ready = [] {
    if (!game::Ads::HasInstance()) return false;
    game::Ads* ads = game::Ads::Instance();
    return ads->IsReadyInter() && platform::AdServices::Mediation().IsRewardedAdReady(ads->rewardAdUnitID);
  };
  for (int i = 0; i < maxFrames && !ready(); ++i) engine::Engine::RunFrames(1);
  return ready();
}

// Every full-screen ad of this run ends the frame after it shows, watched to the end.
inline void WatchAdsAtOnce(bool on = true) { platform::LocalAdServer::Get().settings().watchAtOnce = on; }

}  // namespace testsupport
