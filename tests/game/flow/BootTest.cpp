// Starts of the game through the real splash scene: the first start's story, age screen and app-open ad;
// later starts' interstitial, countdown and quick story step; the bar that never runs ahead of the load;
// and a restart from the settings that boots again with the managers of the first boot alive.
#include "game/flow/BootFixture.h"

#include "support/RaisedEvents.h"

#include "engine/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/merge/SkeletonGraphic.h"
#include "game/ads/Ads.h"
#include "game/ads/BannerManager.h"
#include "game/flow/SettingButtons.h"
#include "game/merge/MergeSceneUI.h"

namespace {

// A player who has been here before: the story seen, `opens` starts and `battles` battles behind them.
void Returning(int opens, int battles) {
  // This has to run before Boot(), which adds one to OpenCount: after Returning(4, 1) the game is
  // on its fifth start with one battle played.
  game::UserData& d = game::Profile::Instance()->UserData();
  d.IsStoryComplete = true;
  d.OpenCount = opens;
  d.PlayNumber = battles;
}

TEST_F(BootTest, AFirstStartPlaysTheStoryPageByPageThenTheAgeScreenAfterItsCountdownThenTheHomeScreen) {
  testsupport::WatchAdsAtOnce();
  game::SplashLoading* splash = Boot();
  ASSERT_NE(splash, nullptr);
  EXPECT_TRUE(Active("fillImage")) << "the splash with its bar comes first";
  ASSERT_TRUE(Until([] { return Story() != nullptr; }));
  EXPECT_EQ(Data().OpenCount, 1);
  // Each page is awaited first, because its button is not live until the text is in. The story
  // must stay incomplete through page 5 and count as seen only after that page's tap.
  for (int page = 1; page <= 5; ++page) {
    ASSERT_TRUE(Until(PageReady)) << "page " << page;
    EXPECT_EQ(Story()->PageShown(), page);
    EXPECT_EQ(Story()->pageText->text, engine::Localization::Get("story_" + std::to_string(page)));
    EXPECT_FALSE(Data().IsStoryComplete);
    Tap("nextPageButton");
  }
  ASSERT_TRUE(Until([] { return Data().IsStoryComplete; }, 1));
  const float storyEnd = engine::Time::time();
  ASSERT_TRUE(Until([] { return AgeScreen() != nullptr; }, 5));
  // The slack of 0.02 is a little more than one frame (1/60 is about 0.017), since both times are
  // read at whole frames.
  EXPECT_GE(engine::Time::time() - storyEnd, 1.5f - 0.02f) << "not before the MREC's countdown";
  EXPECT_FALSE(Active("loading2")) << "the boot waits for the player";
  // Two seconds without a tap show that the age screen does not close by itself.
  engine::Engine::RunFor(2);
  EXPECT_NE(AgeScreen(), nullptr);
  Tap("contineButton");
  ASSERT_TRUE(Until([] { return Scene() == "Merge" && !Splash(); }, 10));
  EXPECT_NE(game::MergeSceneUI::Instance.Get(), nullptr);
  EXPECT_FALSE(Active("storyUI"));
  EXPECT_TRUE(game::BannerManager::Instance()->lastForceMax) << "the boot asks for the banner at its end";
  engine::Engine::RunFor(3);
  game::Ads* ads = game::Ads::Instance();
  EXPECT_TRUE(platform::AdServices::Mediation().IsBannerShowing(ads->bannerAdUnitId)) << "the banner is up on the home screen";
}

TEST_F(BootTest, TheVeryFirstStartAsksForTheAppOpenAdEvenWithAnInterstitialReady) {
  Boot();
  ASSERT_TRUE(testsupport::UntilAdsReady());
  ReadStory();
  ASSERT_TRUE(Until([] { return AgeScreen() != nullptr; }, 5));
  // An interstitial has to be ready at this very point; otherwise the app-open ad might have come
  // only for want of one.
  ASSERT_TRUE(game::Ads::Instance()->IsReadyInter());
  Tap("contineButton");
  ASSERT_TRUE(testsupport::CloseAd()) << "a full-screen ad comes";
  EXPECT_TRUE(log.Contains("Showing app open ad."));
  EXPECT_EQ(game::Ads::Instance()->interstitialRequests, 0);
  ASSERT_TRUE(Until([] { return Scene() == "Merge" && !Splash(); }, 5));
}

TEST_F(BootTest, AStartAfterABattleWithAnInterstitialReadyShowsFirstLoading) {
  // Four starts behind the player make this the fifth, and the one battle is what sets it apart
  // from a start with no battle played.
  Returning(4, 1);
  Boot();
  ASSERT_TRUE(testsupport::WatchAd()) << "the interstitial shows and is watched";
  EXPECT_EQ(game::Ads::Instance()->lastPlacement, "first_loading");
  EXPECT_EQ(game::Ads::Instance()->interstitialRequests, 1);
  EXPECT_FALSE(log.Contains("Showing app open ad."));
  ASSERT_TRUE(Until([] { return Scene() == "Merge" && !Splash(); }, 5));
  EXPECT_EQ(Data().OpenCount, 5);
}

TEST_F(BootTest, TheThirdStartShowsNoAgeScreenButStillCountsDown) {
  testsupport::WatchAdsAtOnce();
  Returning(2, 0);
  game::SplashLoading* splash = Boot();
  ASSERT_TRUE(Until([splash] { return splash->DisplayedFill() > 0.99f; }));
  const float full = engine::Time::time();
  bool ageShown = false;
  // Until calls this before every frame and the flag stays set once raised, so an age screen that
  // came and went between two checks of the overlay is still caught.
  ASSERT_TRUE(Until([&] {
    ageShown = ageShown || AgeScreen() != nullptr;
    return Active("loading2");
  }));
  EXPECT_EQ(Data().OpenCount, 3);
  EXPECT_FALSE(ageShown);
  EXPECT_GE(engine::Time::time() - full, 1.5f - 0.02f) << "the countdown runs to its end";
  // With the bound above, the overlay has to come between 1.48 and 1.6 seconds after the bar
  // passed 0.99, so an extra wait of more than about six frames would fail.
  EXPECT_LE(engine::Time::time() - full, 1.5f + 0.1f);
}

TEST_F(BootTest, TheStoryAlreadySeenIsPassedInTheFrameTheBarIsFull) {
  Returning(5, 3);
  game::SplashLoading* splash = Boot();
  const float countdown = splash->waitMRectTimeOut;
  // The frame the bar is full ends the filling; its wait ends in the next frame's routine pass, and the
  // story step takes no frame of its own: the countdown has begun by the end of that frame.
  ASSERT_TRUE(Until([splash] { return splash->DisplayedFill() >= 1; }));
  // The frame that fills the bar must leave the countdown alone, and the single frame after it
  // must already lower it. A story step that used up a frame would break the second check.
  EXPECT_FLOAT_EQ(splash->waitMRectTimeOut, countdown);
  Frames(1);
  EXPECT_LT(splash->waitMRectTimeOut, countdown);
  EXPECT_FALSE(Active("storyUI"));
}

TEST_F(BootTest, TheBarNeverShowsMoreThanTheLoadUntilItParksThenFillsAtItsSpeed) {
  Returning(5, 0);
  game::SplashLoading* splash = Boot();
  float last = 0;
  int frames = 0;
  // The limit of 600 frames, ten seconds, ends the loop if the bar gets stuck; the check after the
  // loop tells that case from a full bar.
  while (splash->DisplayedFill() <= 0.99f && frames++ < 600) {
    Frames(1);
    const float fill = splash->DisplayedFill();
    const float progress = splash->Operation()->progress();
    // Below 0.9 the bar may not be ahead of the load. At 0.9 the load is parked and the bar may go
    // on to 1, so the comparison no longer applies.
    if (progress < 0.9f) {
      EXPECT_LE(fill, progress) << "frame " << frames;
    }
    EXPECT_LE(fill - last, engine::Time::deltaTime() * splash->fillSpeed + 1e-5f) << "frame " << frames;
    EXPECT_GE(fill, last);
    last = fill;
  }
  EXPECT_GT(splash->DisplayedFill(), 0.99f);
  EXPECT_EQ(Scene(), "Splash") << "the home screen waits behind the splash";
}

TEST_F(BootTest, SkipComesOnTheSecondPageAndCompletesTheStoryAtOnce) {
  testsupport::WatchAdsAtOnce();
  Boot();
  ASSERT_TRUE(Until(PageReady));
  EXPECT_FALSE(Active("skipButton")) << "not on the first page";
  Tap("nextPageButton");
  ASSERT_TRUE(Until([] { return Active("skipButton"); }, 1));
  Tap("skipButton");
  EXPECT_TRUE(Data().IsStoryComplete);
  EXPECT_TRUE(testsupport::Raised("skip"));
  // With the button dead, a second tap cannot skip again while the boot moves on.
  EXPECT_FALSE(Story()->skipButton->interactable);
  EXPECT_EQ(Story()->skeletonGraphic->timeScale, 0) << "the story stands still where it was";
  ASSERT_TRUE(Until([] { return AgeScreen() != nullptr; }, 5)) << "the boot goes on";
}

TEST_F(BootTest, TheSecondStartShowsTheAgeScreenOnceMoreWithoutTheStoryAndTheThirdNeither) {
  Boot();
  PassBoot();
  // What the boot changed is written with the next save the game asks for (a merge, a won level).
  game::Profile::Instance()->RequestSave();
  // The requested save gets a frame before the restart: start 2 arrives at an OpenCount of 2 only
  // if it reads the 1 left by this start.
  Frames(1);
  for (int start = 2; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    Restart();
    content::RegisterGameContent();
    testsupport::WatchAdsAtOnce();
    Boot();
    bool story = false, age = false;
    ASSERT_TRUE(Until([&] {
      story = story || Story() != nullptr;
      age = age || AgeScreen() != nullptr;
      // The age screen is answered from inside the wait, which is polled every frame. Without the
      // isUserProgressDone check, continue would be called again for as long as the screen stays
      // up.
      if (AgeScreen() && !AgeScreen()->isUserProgressDone) AgeScreen()->ContinueButtonClick();
      return Scene() == "Merge" && !Splash();
    }));
    EXPECT_FALSE(story);
    EXPECT_EQ(age, start == 2);
    EXPECT_EQ(Data().OpenCount, start);
    // Start 3 in turn needs the 2 from this start, both for its count and for leaving out the age
    // screen.
    game::Profile::Instance()->RequestSave();
    Frames(1);
  }
}

TEST_F(BootTest, ARestartFromTheSettingsBootsAgainWithTheFirstBootsManagersAlive) {
  Boot();
  PassBoot();
  game::Ads* ads = game::Ads::Instance();
  // Unlike the fixture's Restart() used above, this goes back to the splash inside the running
  // game, so the content is not registered again and the manager pointer can be compared.
  game::ResetButton::Restart();
  ASSERT_TRUE(Until([] { return Scene() == "Splash" && Splash() != nullptr; }, 5));
  EXPECT_EQ(game::Ads::Instance(), ads) << "the persistent managers stay";
  EXPECT_FALSE(Active("storyUI")) << "the story is seen once";
  // The story flag is still set, so PassBoot() skips the reading and goes straight to waiting for
  // the age screen or the overlay.
  PassBoot();
  // The second boot in the same run counts as a start of its own, taking the count from 1 to 2.
  EXPECT_EQ(Data().OpenCount, 2);
  EXPECT_TRUE(log.Contains("Showing app open ad.") || game::Ads::Instance()->lastPlacement == "first_loading");
  EXPECT_NE(game::MergeSceneUI::Instance.Get(), nullptr);
}

}  // namespace
