// The placements through the real scenes, as a player meets them: the interstitial between a victory and
// the home screen, a video that fails to load on the animal offer, and a video that fails to show.
#include "game/merge/MergeSceneFixture.h"
#include "game/rewards/RewardsFixture.h"

#include "engine/Time.h"
#include "game/ads/Ads.h"
#include "game/merge/UIAnimalItem.h"
#include "platform/ads/LocalAdServer.h"
#include "support/AdsSupport.h"

#include <string>

namespace {

using game::AnimalType;
using platform::AdKind;

// Plays through victories and animal offers in the real scenes and checks what the player is left
// with when an ad is watched, closed early, fails to load or fails to show. Failures are injected
// through this accessor, which reaches the local ad server's settings, with one switch for each ad
// kind. A test sets a switch before the step that loads or shows the ad, then presses the same
// buttons a player would.
platform::AdServiceSettings& Service() { return platform::LocalAdServer::Get().settings(); }

class VictoryAdTest : public battletest::RewardsTest {};

TEST_F(VictoryAdTest, AVictoryShowsTheReadyInterstitialAndTheHomeScreenComesOnlyAfterItCloses) {
  WinBattle(3);
  ASSERT_TRUE(game::Ads::Instance()->IsReadyInter());
  Win().nothankButton->Press();
  ASSERT_TRUE(testsupport::UntilAdShown());
  EXPECT_EQ(Data().Level, 4) << "the level moved on before the ad";
  // However long the player looks at it, the battle stays behind it.
  engine::Engine::RunFor(20);
  // The 20 seconds pass while the time scale is 0, so the scene change has to wait for the ad to
  // close, not for a timer.
  EXPECT_EQ(Scene(), "FightingGame");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_EQ(engine::Time::timeScale(), 1) << "the game runs again as the home screen loads";
  UntilSceneIs("Merge");
  EXPECT_EQ(Scene(), "Merge");
}

TEST_F(VictoryAdTest, AnInterstitialThatFailsToShowStillTakesTheVictoryHome) {
  Service().failShow[static_cast<size_t>(AdKind::Interstitial)] = true;
  WinBattle(3);
  Win().nothankButton->Press();
  UntilSceneIs("Merge");
  EXPECT_EQ(Scene(), "Merge");
  // One request shows that the way home came from the failed ad itself and not from a second
  // attempt.
  EXPECT_EQ(game::Ads::Instance()->interstitialRequests, 1);
}

TEST_F(VictoryAdTest, TheDoubleRewardVideoClosedEarlyPaysNothingAndLeavesCollectOpen) {
  WinBattle(3);
  const int squids = Count(AnimalType::Squid);
  // The rewarded video loads separately from the interstitial, so it needs its own wait before the
  // button can open it.
  ASSERT_TRUE(testsupport::UntilAdsReady());
  Win().rewardButton->Press();
  ASSERT_TRUE(testsupport::CloseAd());
  // A payout runs a frame after its grant, so a few frames must pass before an unchanged count
  // proves that nothing was paid.
  Frames(5);
  EXPECT_EQ(Count(AnimalType::Squid), squids);
  EXPECT_TRUE(IsShown(Win().nothankButton));
  EXPECT_EQ(Scene(), "FightingGame");
}

class OfferAdTest : public MergeSceneTest {};

TEST_F(OfferAdTest, AnOfferWhoseVideoFailsToLoadGivesNoAnimalAndClosesAsAsked) {
  // Set before the scene loads, so that the very first load attempt already fails.
  Service().failLoad[static_cast<size_t>(AdKind::Rewarded)] = true;
  LoadMerge();
  Seconds(3);
  Tap("animalCard_Shark");
  ASSERT_TRUE(Active("RewardConfirmPopup"));
  Tap("rewardButton");
  Seconds(2);
  EXPECT_FALSE(testsupport::AdOnScreen());
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 0);
  EXPECT_TRUE(Active("RewardConfirmPopup")) << "the offer stays, and the player may tap again";
  EXPECT_TRUE(Active("closeButton"));
  Tap("closeButton");
  EXPECT_FALSE(Active("RewardConfirmPopup"));
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 0);
  // The loader keeps trying; once a video comes in, the same offer pays.
  Service().failLoad[static_cast<size_t>(AdKind::Rewarded)] = false;
  // The generous limit leaves room for a retry already waiting, whose delay can have grown to as
  // much as 64 seconds.
  ASSERT_TRUE(testsupport::UntilAdsReady(60 * 70));
  Tap("animalCard_Shark");
  Tap("rewardButton");
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 1);
}

TEST_F(OfferAdTest, TheVideoOnScreenTakesTheTapsMeantForTheHomeScreen) {
  game::MergeSceneUI* screen = LoadMerge();
  ASSERT_TRUE(testsupport::UntilAdsReady());
  Tap("animalCard_Shark");
  Tap("rewardButton");
  ASSERT_TRUE(testsupport::AdOnScreen());
  // Read while the ad is up, so the comparison covers just the tap made through it.
  const int crabs = screen->uiMergeItemDic[AnimalType::Crab]->number;
  Tap("animalCard_Crab");  // under the ad
  EXPECT_EQ(screen->uiMergeItemDic[AnimalType::Crab]->number, crabs);
  Tap("adCloseButton");
  // Gives the close time to be reported, and a wrongly granted payout time to show up in the
  // profile.
  Frames(3);
  EXPECT_FALSE(testsupport::AdOnScreen());
  EXPECT_EQ(profile()->GetAnimalNumber(AnimalType::Shark), 0) << "closed before its end";
}

}  // namespace
