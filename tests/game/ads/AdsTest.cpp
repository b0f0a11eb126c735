// Ads on the local ad services: start-up, retries, capping, the pause while an ad shows, when the
// completions run, what a video pays, and failures injected through the services' settings.
#include "game/ads/Ads.h"
#include "game/ads/BannerManager.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/LocalAdServer.h"
#include "support/AdsSupport.h"
#include "support/EngineFixture.h"
#include "support/RaisedEvents.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::AdKind;

// Exercises the game's ad front end against local ad services, from start-up through loading,
// showing and closing to the completion callbacks. Most tests wait until both full-screen ads are
// loaded, request one, then step single frames, because the order of pause, close, unpause and
// completion is part of what is checked. The cap time and the ads switch are static and outlive a
// test, so the fixture puts them back in TearDown. Loads and shows are made to fail through the
// service settings, which must be set before the step they affect.
class AdsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedCapping = game::Ads::CappingTime;
  }
  void TearDown() override {
    game::Ads::CappingTime = savedCapping;
    game::Ads::ActiveAds = true;
    EngineTest::TearDown();
  }
  static platform::AdServiceSettings& Service() { return platform::LocalAdServer::Get().settings(); }
  static platform::MediationService& Mediation() { return platform::AdServices::Mediation(); }
  // Ads as the first scene places it, started and with both full-screen ads loaded.
  static game::Ads* StartedAds() {
    game::Ads* ads = game::Ads::Instance();
    EXPECT_TRUE(testsupport::UntilAdsReady());
    return ads;
  }
  // Advances by game time, not real time, so it must not be called while the time scale is 0: the
  // loop would not end. The small tolerance keeps rounding in the summed frame times from costing
  // an extra frame.
  static void RunGameSeconds(double seconds) {
    double end = engine::Time::time() + seconds;
    while (engine::Time::time() + 1e-6 < end) Frames(1);
  }
  // Counts the "video_reward" events raised so far with the given action. In the tests below, 1
  // comes with the request, 2 is absent when no video could be shown, and 3 is absent when the
  // video was closed early. The action must be stored as an int64_t, since std::get throws for
  // another type.
  static int VideoRewardEvents(int action) {
    int n = 0;
    for (const auto& e : testsupport::RaisedEvents()) {
      if (e.EventName != "video_reward") continue;
      for (const auto& p : e.Parameters)
        if (p.name == "action" && std::get<int64_t>(p.value) == action) ++n;
    }
    return n;
  }
  float savedCapping = 45;
};

TEST_F(AdsTest, BeforeItsFirstFrameAnInterstitialCompletesAndAVideoPaysAtOnce) {
  game::Ads* ads = game::Ads::Instance();
  int completed = 0, paid = 0;
  // No frame has run yet, so both callbacks must come inside the calls themselves.
  ads->ShowInterstitial([&] { ++completed; }, "inter");
  ads->ShowVideoReward([&] { ++paid; }, "video_openslot");
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(ads->lastPlacement, "video_openslot");
  // A null completion is accepted on this immediate path, and the request is still counted.
  ads->ShowInterstitial(nullptr, "inter");
  ads->ShowVideoReward(nullptr, "video_skill");
  EXPECT_EQ(ads->rewardRequests, 2);
}

TEST_F(AdsTest, StartsOnItsFirstFrameAndLoadsOnceTheServiceIsUp) {
  game::Ads* ads = game::Ads::Instance();
  EXPECT_FALSE(ads->initedAds);
  Frames(1);
  EXPECT_TRUE(ads->initedAds);
  // Two stages are told apart: initedAds is set on the first frame, adsInitedComplete once the
  // service has come up.
  EXPECT_FALSE(game::Ads::adsInitedComplete);
  EXPECT_FALSE(ads->IsReadyInter()) << "nothing loads before the service has started";
  ASSERT_TRUE(testsupport::UntilAdsReady());
  EXPECT_TRUE(game::Ads::adsInitedComplete);
  EXPECT_TRUE(ads->firstLoaded);
  EXPECT_TRUE(game::Ads::IsMrectLoaded);
  EXPECT_TRUE(log.Contains("Max init"));
}

TEST_F(AdsTest, FailedLoadsRetryAfterTwoToSixtyFourSecondsOfGameTimeAndASuccessResetsTheCount) {
  Service().failLoad[static_cast<size_t>(AdKind::Interstitial)] = true;
  game::Ads* ads = game::Ads::Instance();
  std::vector<float> delays;
  int seen = 0;
  // The eighth failure comes after waits of 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 seconds plus the
  // load times, well inside the 400 seconds allowed at 60 frames a second.
  for (int frame = 0; frame < 60 * 400 && delays.size() < 8; ++frame) {
    Frames(1);
    if (ads->retryAttempt != seen) {
      seen = ads->retryAttempt;
      // Read on the very frame the count changes, before the wait has begun to run down, so the
      // values can be compared exactly.
      delays.push_back(ads->InterstitialRetryIn());
      if (seen == 3) {
        // A pause holds the retry back: it waits on game time.
        engine::Time::SetTimeScale(0);
        // 30 seconds is far more than the 8 still to wait, so a retry running on real time would
        // have fired here.
        engine::Engine::RunFor(30);
        EXPECT_FLOAT_EQ(ads->InterstitialRetryIn(), 8) << "no game time passed";
        engine::Time::SetTimeScale(1);
      }
    }
  }
  EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64, 64}));
  Service().failLoad[static_cast<size_t>(AdKind::Interstitial)] = false;
  // The pending wait is at most 64 seconds, so 70 seconds of frames are enough for the retry and
  // its load.
  for (int frame = 0; frame < 60 * 70 && !ads->IsReadyInter(); ++frame) Frames(1);
  EXPECT_TRUE(ads->IsReadyInter());
  EXPECT_EQ(ads->retryAttempt, 0);
  EXPECT_LT(ads->InterstitialRetryIn(), 0) << "no retry left waiting";
}

TEST_F(AdsTest, TheRewardedVideoRetriesOnItsOwnCount) {
  Service().failLoad[static_cast<size_t>(AdKind::Rewarded)] = true;
  game::Ads* ads = game::Ads::Instance();
  for (int frame = 0; frame < 60 * 10 && ads->retryAttemptReward < 2; ++frame) Frames(1);
  EXPECT_EQ(ads->retryAttemptReward, 2);
  // The second failure in a row gives 2 * 2 = 4 seconds, while the interstitial has loaded
  // normally and its count stays at 0.
  EXPECT_FLOAT_EQ(ads->RewardedRetryIn(), 4);
  EXPECT_EQ(ads->retryAttempt, 0);
  EXPECT_TRUE(ads->IsReadyInter());
}

// One case of the cap between two interstitials.
struct Capping {
  const char* name;
  // Seconds that must pass between interstitials; 0 switches the cap off.
  float cappingTime;
  double gapSeconds;  // game time between the first interstitial's close and the second request
  bool pausedGap;     // that time passes with the game paused (real time only)
  // Whether the second request puts an ad on screen; if not, its completion runs at once.
  bool secondShows;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes, so it has to stay in the same namespace as Capping.
void PrintTo(const Capping& c, std::ostream* os) { *os << c.name; }

class AdsCappingTest : public AdsTest, public ::testing::WithParamInterface<Capping> {};

TEST_P(AdsCappingTest, TheFirstInterstitialIsFreeAndTheNextWaitsForTheCap) {
  const Capping& c = GetParam();
  game::Ads::CappingTime = c.cappingTime;
  game::Ads* ads = StartedAds();
  int first = 0, second = 0;
  ads->ShowInterstitial([&] { ++first; }, "inter");
  ASSERT_TRUE(testsupport::AdOnScreen()) << "the first of a run is never capped";
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_EQ(first, 1);
  // The second ad must be loaded, or a missing ad could be down to the load instead of the cap.
  ASSERT_TRUE(testsupport::UntilAdsReady());
  if (c.pausedGap) {
    engine::Time::SetTimeScale(0);
    // Real time passes but the game-time counter stands still, so 60 seconds here do not lift a
    // 45-second cap.
    engine::Engine::RunFor(c.gapSeconds);
    engine::Time::SetTimeScale(1);
  } else {
    // The reload above has already used up part of the gap, and showFullCountTime holds that part.
    // If it took 1 second, a gap of 46 needs 45 more; a negative rest returns at once.
    RunGameSeconds(c.gapSeconds - ads->showFullCountTime);
  }
  ads->ShowInterstitial([&] { ++second; }, "inter");
  EXPECT_EQ(testsupport::AdOnScreen(), c.secondShows);
  if (c.secondShows) {
    EXPECT_EQ(second, 0);
    ASSERT_TRUE(testsupport::WatchAd());
  }
  // By now both paths have completed once: a capped request inside the call, a shown one after the
  // ad was closed.
  EXPECT_EQ(second, 1);
  Frames(3);
  EXPECT_EQ(second, 1) << "a completion runs once";
}

// The generator turns the name into part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Ads, AdsCappingTest,
                         ::testing::Values(Capping{"ThirtySecondsLaterIsCapped", 45, 30, false, false},
                                           Capping{"FortySixSecondsLaterShows", 45, 46, false, true},
                                           Capping{"PausedTimeDoesNotCount", 45, 60, true, false},
                                           Capping{"RemoteZeroCapsNothing", 0, 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, AnInterstitialPausesTheGameAndItsCompletionRunsOnTheFrameAfterItCloses) {
  game::Ads* ads = StartedAds();
  int completed = 0;
  // Starts at a value the time scale does not take, so a completion that failed to run cannot pass
  // for one that ran unpaused.
  float scaleAtCompletion = -1;
  ads->ShowInterstitial(
      [&] {
        ++completed;
        scaleAtCompletion = engine::Time::timeScale();
      },
      "inter");
  // The flag is set within the call, while the time scale is checked a frame later.
  EXPECT_TRUE(ads->isShowingIntersititial);
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(ads->IsShowingFullAds());
  const double gameTime = engine::Time::time();
  engine::Engine::RunFor(3);
  EXPECT_DOUBLE_EQ(engine::Time::time(), gameTime) << "game time stands still";
  // The close button appears once the countdown allows.
  platform::HouseAdScreen* screen = platform::LocalAdServer::Get().FullScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->closeButton->gameObject()->activeSelf());
  // Brings the total to just over 5 seconds; after about 3 the button was still hidden.
  engine::Engine::RunFor(2.1);
  ASSERT_TRUE(screen->closeButton->gameObject()->activeSelf());
  screen->closeButton->Press();
  EXPECT_EQ(completed, 0);
  Frames(1);  // the close is reported
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(ads->IsShowingFullAds());
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(scaleAtCompletion, 1) << "the game is unpaused before the completion runs";
  // The counter restarted when the close was reported and has since advanced by the one frame that
  // ran the completion.
  EXPECT_FLOAT_EQ(ads->showFullCountTime, engine::Time::deltaTime()) << "the cap counts from the close";
}

TEST_F(AdsTest, AnInterstitialNotReadyCompletesAtOnceAndAsksForALoad) {
  // Slower than the wait below, which lasts at most 60 frames, so the service is up while the
  // interstitial is still loading.
  Service().loadSeconds = 5;
  game::Ads* ads = game::Ads::Instance();
  for (int i = 0; i < 60 && !game::Ads::adsInitedComplete; ++i) Frames(1);
  ASSERT_TRUE(game::Ads::adsInitedComplete);
  int completed = 0;
  ads->ShowInterstitial([&] { ++completed; }, "inter");
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(testsupport::AdOnScreen());
  Frames(3);
  EXPECT_EQ(completed, 1);
}

TEST_F(AdsTest, AnInterstitialThatFailsToShowCompletesOnceOnTheNextFrame) {
  Service().failShow[static_cast<size_t>(AdKind::Interstitial)] = true;
  // Loading still works here; just the show fails, so the request gets past the readiness check.
  game::Ads* ads = StartedAds();
  int completed = 0;
  ads->ShowInterstitial([&] { ++completed; }, "inter");
  EXPECT_EQ(completed, 0);
  Frames(1);  // the failure is reported
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  // Long enough to expose a repeated completion and to let the replacement ad load.
  Frames(60);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(ads->IsShowingFullAds());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(log.Contains("interstitial failed to show", engine::LogLevel::Warning));
  EXPECT_TRUE(ads->IsReadyInter()) << "a new load was asked for";
}

TEST_F(AdsTest, AVideoWatchedToItsEndPaysOnceOnTheFrameAfterTheGrant) {
  game::Ads* ads = StartedAds();
  int paid = 0;
  ads->ShowVideoReward([&] { ++paid; }, "video_openslot");
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(ads->isShowingReward);
  platform::HouseAdScreen* screen = platform::LocalAdServer::Get().FullScreen();
  ASSERT_NE(screen, nullptr);
  engine::Engine::RunFor(7.5);
  // Half the bar after 7.5 seconds means a 15-second video; the tolerance of 0.02 allows for about
  // 0.3 seconds of frame timing.
  EXPECT_NEAR(screen->progressFill->fillAmount, 0.5f, 0.02f);
  EXPECT_EQ(paid, 0);
  for (int i = 0; i < 60 * 10 && !screen->RewardEarned(); ++i) Frames(1);
  ASSERT_TRUE(screen->RewardEarned());
  EXPECT_TRUE(ads->rewarded) << "granted; the payout waits for the next frame";
  EXPECT_EQ(paid, 0);
  Frames(1);
  // The payout does not wait for the close: the ad is still on screen here, and closing it below
  // must not pay again.
  EXPECT_EQ(paid, 1);
  screen->Close();
  Frames(2);
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(ads->IsShowingFullAds());
  EXPECT_EQ(VideoRewardEvents(1), 1);
  EXPECT_EQ(VideoRewardEvents(2), 1);
  EXPECT_EQ(VideoRewardEvents(3), 1);
}

TEST_F(AdsTest, AVideoClosedEarlyPaysNothingAndTheNextRequestReplacesItsCompletion) {
  game::Ads* ads = StartedAds();
  int first = 0, second = 0;
  ads->ShowVideoReward([&] { ++first; }, "video_item");
  Frames(1);
  // 10 of the 15 seconds, so the reward has not been earned.
  engine::Engine::RunFor(10);
  ASSERT_TRUE(testsupport::CloseAd());
  Frames(5);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(VideoRewardEvents(3), 0);
  ASSERT_TRUE(testsupport::UntilAdsReady()) << "a new video loads after the close";
  ads->ShowVideoReward([&] { ++second; }, "video_skill");
  ASSERT_TRUE(testsupport::WatchAd());
  // If the first completion were still held, watching the second video would run it; a count of 0
  // rules that out.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(ads->rewardPlacement, "video_skill");
}

TEST_F(AdsTest, AVideoNotReadyDoesNothingButCountsTheTap) {
  Service().failLoad[static_cast<size_t>(AdKind::Rewarded)] = true;
  game::Ads* ads = game::Ads::Instance();
  // A video asked for before start-up pays at once, so the service has to be up before the
  // not-ready case can be seen.
  for (int i = 0; i < 120 && !game::Ads::adsInitedComplete; ++i) Frames(1);
  int paid = 0;
  ads->ShowVideoReward([&] { ++paid; }, "video_item");
  Frames(10);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(testsupport::AdOnScreen());
  EXPECT_FALSE(ads->IsShowingFullAds());
  EXPECT_EQ(VideoRewardEvents(1), 1);
  EXPECT_EQ(VideoRewardEvents(2), 0);
}

TEST_F(AdsTest, AVideoThatFailsToShowPaysNothingAndLeavesNoAdShowing) {
  Service().failShow[static_cast<size_t>(AdKind::Rewarded)] = true;
  game::Ads* ads = StartedAds();
  int paid = 0;
  ads->ShowVideoReward([&] { ++paid; }, "video_item");
  // A failed show needs one frame to be reported and a wrong payout one more, which leaves a frame
  // to spare.
  Frames(3);
  EXPECT_EQ(paid, 0);
  EXPECT_FALSE(ads->IsShowingFullAds());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdsTest, WithAdsSwitchedOffAVideoPaysAtOnceAndStillCountsTheTap) {
  // Both ads are loaded before the switch goes off, so the missing ad comes from the switch and
  // not from readiness.
  game::Ads* ads = StartedAds();
  game::Ads::ActiveAds = false;
  int paid = 0, completed = 0;
  ads->ShowVideoReward([&] { ++paid; }, "video_x2pvp");
  ads->ShowInterstitial([&] { ++completed; }, "inter");
  EXPECT_EQ(paid, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(testsupport::AdOnScreen());
  EXPECT_EQ(VideoRewardEvents(1), 1);
}

TEST_F(AdsTest, TheBannerShowsAtTheBottomAndTheMrecSwapsWithIt) {
  game::Ads* ads = StartedAds();
  bool loaded = false;
  // The callback writes to a local through a reference, so the loop below waits for it before the
  // test moves on.
  ads->RequestBanner([&](bool ok) { loaded = ok; });
  for (int i = 0; i < 120 && !loaded; ++i) Frames(1);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(Mediation().IsBannerShowing(ads->bannerAdUnitId));
  ads->HideBanner();
  EXPECT_FALSE(Mediation().IsBannerShowing(ads->bannerAdUnitId));
  // No frame or new request comes between hiding and showing, so a banner once loaded can be
  // brought back directly.
  ads->ShowBanner();
  EXPECT_TRUE(Mediation().IsBannerShowing(ads->bannerAdUnitId));
  ads->ShowMRect({46, 175});
  EXPECT_TRUE(Mediation().IsMRecShowing(ads->mrecAdUnitId));
  ads->HideMRect();
  EXPECT_FALSE(Mediation().IsMRecShowing(ads->mrecAdUnitId));
}

TEST_F(AdsTest, BannerRequestsAreCounted) {
  game::BannerManager::Instance()->RequestBanner(false);
  game::BannerManager::Instance()->RequestBanner(true);
  EXPECT_EQ(game::BannerManager::Instance()->requestCount, 2);
  // Holds the flag of the latest request, here the second one.
  EXPECT_TRUE(game::BannerManager::Instance()->lastForceMax);
}

TEST_F(AdsTest, RetryDelaysDoubleUpToSixtyFour) {
  // Powers of two from the failure count: 3 gives 8, 6 gives 64, and 7 would give 128 but is held
  // at 64. The first failure raises the count to 1, so retries begin at 2 seconds.
  const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 0; n < 9; ++n) EXPECT_FLOAT_EQ(game::Ads::RetryDelay(n), expected[n]) << n;
}

}  // namespace
