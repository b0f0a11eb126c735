// The battle's end popups, driven through the real battle scene: what a victory or a defeat grants,
// the ways out and what is saved.
#include "game/rewards/RewardsFixture.h"

#include "game/foundation/GameUtil.h"

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "support/RaisedEvents.h"
#include "game/battle/Cage.h"
#include "game/battle/Unit.h"
#include "game/merge/MergeItem.h"
#include "game/rewards/LosePopup.h"
#include "game/rewards/UIRewardAnimal.h"
#include "game/rewards/WinPopup.h"
#include "support/AdsSupport.h"

#include <map>
#include <string>
#include <vector>

namespace battletest {
namespace {

using game::AnimalType;

// --- defeat ---

struct WayOut {
  // Doubles as the test's name suffix and as the key that picks the button: "home" selects
  // homeButton, anything else replayButton.
  const char* button;
  const char* scene;
};

class LoseWayOutTest : public RewardsTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(LoseWayOutTest, LoadsItsSceneBehindTheInterstitialAndKeepsTheLevel) {
  LoseBattle();
  game::Ads* ads = game::Ads::Instance();
  // Both counts are taken after the defeat, so the battle that LoseBattle has already built is not
  // part of the differences checked below.
  const int before = ads->interstitialRequests, plays = Data().PlayNumber;
  engine::Button* button = std::string(GetParam().button) == "home" ? Lose().homeButton.Get() : Lose().replayButton.Get();
  engine::Button* other = button == Lose().homeButton.Get() ? Lose().replayButton.Get() : Lose().homeButton.Get();
  ASSERT_TRUE(IsShown(button));
  button->Press();
  // The interstitial covers the screen and pauses the game; the scene loads once it has closed.
  ASSERT_TRUE(testsupport::UntilAdShown());
  Frames(10);
  // The battle scene must still be the active one while the ad is up, with time stopped; closing
  // the ad brings the time scale back to 1.
  EXPECT_EQ(Scene(), "FightingGame");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(testsupport::WatchAd());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  other->Press();  // a second way out while the first loads starts no second load
  ASSERT_TRUE(testsupport::UntilLoadDone());
  EXPECT_EQ(Scene(), GetParam().scene);
  // A replay builds the battle again; going home builds no battle.
  EXPECT_EQ(Data().PlayNumber, plays + (std::string(GetParam().scene) == "FightingGame" ? 1 : 0));
  EXPECT_EQ(ads->interstitialRequests, before + 2);
  EXPECT_EQ(ads->lastPlacement, "inter");
  // LoseBattle played level 7, and neither way out may move the player on from it.
  EXPECT_EQ(Data().Level, 7);
  EXPECT_TRUE(game::Gameplay::IsLastLeveLost());
}

INSTANTIATE_TEST_SUITE_P(Rewards, LoseWayOutTest,
                         ::testing::Values(WayOut{"home", "Merge"}, WayOut{"replay", "FightingGame"}),
                         [](const auto& info) { return std::string(info.param.button); });

struct Consolation {
  const char* name;
  // The whole collection before the battle. Zero counts are listed on purpose, since a kind with
  // none left can still be chosen as the consolation.
  std::vector<std::pair<AnimalType, int>> animals;
  bool granted;
  // Left empty when nothing is granted, because the test returns before it looks at it.
  std::vector<AnimalType> allowed;  // kinds the consolation may be
};

class ConsolationTest : public RewardsTest, public ::testing::WithParamInterface<Consolation> {};

// The limit is on the sum of all counts, not on the number of kinds. One Whale and one Crab make
// 2, so a third animal is granted; two Whales and one Crab make 3, so nothing is. The granted kind
// comes from the kinds in the collection, or is a Crab when the collection is empty.
TEST_P(ConsolationTest, OnlyAPlayerWithTwoAnimalsOrFewerGetsOne) {
  const Consolation& c = GetParam();
  Data().animalNumberDic = c.animals;
  // Taken before the battle, because the popup has already granted the animal by the time
  // LoseBattle returns.
  const int before = AnimalSum();
  LoseBattle();
  engine::Text* label = Lose().animalNameText.Get();
  ASSERT_NE(label, nullptr);
  if (!c.granted) {
    EXPECT_FALSE(label->gameObject()->activeInHierarchy());
    EXPECT_EQ(AnimalSum(), before);
    // Claims(1) counts the item_claim events whose "number" is 1, so a refused consolation must
    // not be reported to analytics either.
    EXPECT_EQ(Claims(1), 0);
    EXPECT_EQ(Lose().holder->childCount(), 0);
    return;
  }
  EXPECT_EQ(AnimalSum(), before + 1);
  // With two kinds allowed the choice can differ from run to run, so the test reads it from the
  // popup and checks that the list allows it.
  AnimalType got = Lose().rewardAnimal;
  EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end()) << game::ToString(got);
  EXPECT_EQ(label->text, "+1 " + foundation::GameUtil::GetLocalizationAnimal(got));
  EXPECT_TRUE(label->gameObject()->activeInHierarchy());
  EXPECT_EQ(Lose().holder->childCount(), 1);
  EXPECT_EQ(Claims(1), 1);
  // Showing the popup again grants nothing more.
  Lose().Hide();
  // The second Show runs on the same popup after the same defeat, so the total has to stay at one
  // above the start.
  Lose().Show();
  Frames(2);
  EXPECT_EQ(AnimalSum(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, ConsolationTest,
    ::testing::Values(Consolation{"EmptyGivesCrab", {}, true, {AnimalType::Crab}},
                      Consolation{"ZeroCountsStillCount", {{AnimalType::Shark, 0}, {AnimalType::Squid, 0}}, true,
                                  {AnimalType::Shark, AnimalType::Squid}},
                      Consolation{"Two", {{AnimalType::Whale, 1}, {AnimalType::Crab, 1}}, true, {AnimalType::Whale, AnimalType::Crab}},
                      Consolation{"Three", {{AnimalType::Whale, 2}, {AnimalType::Crab, 1}}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- victory ---

TEST_F(RewardsTest, AVictoryPaysItsAnimalsAndCoinsOnceWhateverIsPressed) {
  // Starting with Crabs only puts Squid and Whale at zero, which lets the checks below expect a
  // count of exactly 1.
  Data().animalNumberDic = {{AnimalType::Crab, 5}};
  const int coins = game::Profile::Instance()->CoinAmount();
  WinBattle(2);
  // Level 2 pays a Squid and a Whale, granted before anything is pressed.
  EXPECT_EQ(Win().rewardAnimalType1, AnimalType::Squid);
  EXPECT_EQ(Win().rewardAnimalType2, AnimalType::Whale);
  EXPECT_EQ(Count(AnimalType::Squid), 1);
  EXPECT_EQ(Count(AnimalType::Whale), 1);
  const int reward = game::WinPopup::rewardCoinAmount;
  // The amount is one of three, so the later checks work with the value read here instead of a
  // fixed number.
  EXPECT_TRUE(reward == 250 || reward == 300 || reward == 350) << reward;
  EXPECT_EQ(Win().coinText->text, std::to_string(reward));
  EXPECT_TRUE(IsShown(Win().rewardButton));
  EXPECT_TRUE(IsShown(Win().nothankButton));
  // A scale of 1 shows that the button's scale-in has ended; WinBattle waits 30 extra frames for
  // it.
  EXPECT_FLOAT_EQ(Win().nothankButton->transform()->localScale().x, 1);

  game::Ads* ads = game::Ads::Instance();
  // Baselines for the ad counters: leaving without the video has to add one interstitial and no
  // rewarded video.
  const int videos = ads->rewardRequests, inters = ads->interstitialRequests;
  // All the exits are fired in one go, and only the first may pay. A second payment would show in
  // the coin total, most plainly the 1000 passed to CollectAndNext.
  Win().nothankButton->Press();
  Win().rewardButton->Press();
  Win().nothankButtonLevel1->Press();
  Win().CollectAndNext(1000);
  ASSERT_TRUE(testsupport::WatchAd());
  UntilSceneIs("Merge");
  EXPECT_EQ(Scene(), "Merge");
  EXPECT_EQ(game::Profile::Instance()->CoinAmount(), coins + reward);
  EXPECT_EQ(Count(AnimalType::Squid), 1);
  EXPECT_EQ(Count(AnimalType::Whale), 1);
  EXPECT_EQ(Data().Level, 3);
  EXPECT_EQ(ads->rewardRequests, videos);
  EXPECT_EQ(ads->interstitialRequests, inters + 1);
  // One claim for the Squid and one for the Whale, each with number 1. More would mean an animal
  // was granted again by a later press.
  EXPECT_EQ(Claims(1), 2);
}

TEST_F(RewardsTest, TheVideoDoublesCoinsAndAnimals) {
  // Coins and animals are read before the battle, because the popup grants the first Squid and
  // Whale before any button is pressed.
  const int coins = game::Profile::Instance()->CoinAmount();
  const int squids = Count(AnimalType::Squid), whales = Count(AnimalType::Whale);
  WinBattle(2);
  const int reward = game::WinPopup::rewardCoinAmount;
  Win().rewardButton->Press();
  EXPECT_EQ(game::Ads::Instance()->lastPlacement, "video_x2pvp");
  ASSERT_TRUE(testsupport::WatchAd());
  // The doubled sum replaces the shown one: a reward of 250 reads 500 once the video has been
  // watched.
  EXPECT_EQ(Win().coinText->text, std::to_string(2 * reward));
  EXPECT_EQ(Win().rewardAnimal1->nameText->text, "+2 Squid");
  EXPECT_EQ(Win().rewardAnimal2->nameText->text, "+2 Whale");
  EXPECT_FALSE(IsShown(Win().rewardButton));
  EXPECT_FALSE(IsShown(Win().nothankButton));
  // Press is called on buttons that are already hidden, so the popup itself has to ignore them;
  // otherwise the coins would be paid again.
  Win().nothankButton->Press();
  Win().rewardButton->Press();
  ASSERT_TRUE(testsupport::WatchAd());  // the interstitial after the coins
  UntilSceneIs("Merge");
  EXPECT_EQ(game::Profile::Instance()->CoinAmount(), coins + 2 * reward);
  // Two in all: one granted when the popup came up and one more for the video.
  EXPECT_EQ(Count(AnimalType::Squid), squids + 2);
  EXPECT_EQ(Count(AnimalType::Whale), whales + 2);
  // Claims made after the video carry the number 2, one event for each of the two kinds.
  EXPECT_EQ(Claims(2), 2);
  EXPECT_EQ(Data().Level, 3);
}

TEST_F(RewardsTest, LevelOneFreesTheSharkAndOffersOnlyItsOwnCollectButton) {
  const int coins = game::Profile::Instance()->CoinAmount();
  WinBattle(1);
  EXPECT_EQ(Win().rewardAnimalType2, AnimalType::Shark);
  EXPECT_TRUE(game::Profile::Instance()->IsOwnerAnimal(AnimalType::Shark));
  EXPECT_TRUE(Win().rewardAnimal2->newIcon->activeSelf());
  EXPECT_FALSE(Win().cageGroup->activeSelf());
  EXPECT_TRUE(IsShown(Win().nothankButtonLevel1));
  // The offer is read from the scales: the level's own button has grown to 1 while the two usual
  // ones stay at 0.
  EXPECT_FLOAT_EQ(Win().nothankButtonLevel1->transform()->localScale().x, 1);
  EXPECT_FLOAT_EQ(Win().rewardButton->transform()->localScale().x, 0);
  EXPECT_FLOAT_EQ(Win().nothankButton->transform()->localScale().x, 0);
  const int reward = game::WinPopup::rewardCoinAmount;
  Win().nothankButtonLevel1->Press();
  EXPECT_FALSE(IsShown(Win().nothankButtonLevel1));
  ASSERT_TRUE(testsupport::WatchAd());
  UntilSceneIs("Merge");
  // The plain reward is paid once, since this way out involves no video.
  EXPECT_EQ(game::Profile::Instance()->CoinAmount(), coins + reward);
  EXPECT_EQ(Data().Level, 2);
}

struct Unlock {
  int level;
  AnimalType kind;
};

class CageTest : public RewardsTest, public ::testing::WithParamInterface<Unlock> {};

// Runs on the levels that free a new kind. The second reward must be that kind, it must now be
// owned and marked as new, and the popup's content must be back after the cage scene.
TEST_P(CageTest, TheUnlockLevelsFreeTheirKindFromTheCageFirst) {
  WinBattle(GetParam().level);
  EXPECT_EQ(Win().rewardAnimalType2, GetParam().kind);
  EXPECT_TRUE(game::Profile::Instance()->IsOwnerAnimal(GetParam().kind));
  EXPECT_TRUE(Win().rewardAnimal2->newIcon->activeSelf());
  // The caged model was the freed kind, and the scene is over before the buttons come.
  game::Cage* cage = Win().cage.Get();
  ASSERT_NE(cage, nullptr);
  // The cage keeps its model after the scene, which lets the test see which kind was shown in it.
  ASSERT_TRUE(cage->model);
  EXPECT_EQ(cage->model->gameObject()->GetComponent<game::MergeAnimalItem>()->type, GetParam().kind);
  EXPECT_FALSE(Win().cageGroup->activeSelf());
  EXPECT_TRUE(Win().popupAnimation->Content()->gameObject()->activeSelf());
  // Level 5 offers the video as usual; level 1 does not.
  EXPECT_FLOAT_EQ(Win().rewardButton->transform()->localScale().x, GetParam().level == 1 ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Rewards, CageTest,
                         ::testing::Values(Unlock{1, AnimalType::Shark}, Unlock{5, AnimalType::LightingFish}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(RewardsTest, OtherLevelsPlayNoCageScene) {
  // Level 3 frees no kind. The cage object is there all the same, so the sign that no scene was
  // played is that it never received a model.
  WinBattle(3);
  game::Cage* cage = Win().cage.Get();
  ASSERT_NE(cage, nullptr);
  EXPECT_FALSE(cage->model);
}

TEST_F(RewardsTest, EveryAnimalsRewardLabelFitsOnOneLineOfItsTile) {
  // Set before the battle is opened, so that the popup is laid out for this portrait size from the
  // start.
  engine::Camera::SetScreenSize({540, 960});
  WinBattle(2);
  engine::CanvasBuilder builder;
  for (AnimalType type : game::kAllAnimals) {
    game::UIRewardAnimal* tile = Win().rewardAnimal1.Get();
    tile->Init(type);
    // The "+2" form is measured because it is the text a tile shows after the video.
    tile->ShowX2();
    Frames(1);
    // The canvas is built after the frame and before the label is measured, so that the lines and
    // font size read below belong to the current text.
    builder.Build();
    engine::Text* label = tile->nameText.Get();
    EXPECT_EQ(label->text, "+2 " + foundation::GameUtil::GetLocalizationAnimal(type));
    EXPECT_EQ(label->shownLines(), 1) << label->text;
    // A label may shrink to fit its line, but to no less than 60% of its set size: 40 may become
    // 24, not 23.
    EXPECT_GE(label->shownFontSize(), label->fontSize * 0.6f) << label->text << " shrank too far to read";
  }
}

// Remade several times before a frame ends (the tile shown again and again): one model stays, and the
// engine's teardown right after frees the replaced ones once.
TEST_F(RewardsTest, ARewardTileRemadeSeveralTimesInOneFrameKeepsOneModel) {
  WinBattle(2);
  game::UIRewardAnimal* tile = Win().rewardAnimal1.Get();
  // No frame runs between these calls, so each Init has to replace the model of the one before it
  // within the same frame.
  for (AnimalType type : game::kAllAnimals) tile->Init(type);
  int live = 0;
  // Replaced models can still hang under the holder until the frame ends, so destroyed children
  // are left out of the count.
  for (engine::Transform* child : tile->holder->children()) live += child->gameObject()->IsDestroyed() ? 0 : 1;
  EXPECT_EQ(live, 1);
  // The last Init wins. The expected kind is the last entry of kAllAnimals, so this changes if
  // that list is reordered.
  EXPECT_EQ(tile->type, AnimalType::Whale);
}

TEST_F(RewardsTest, NextLevelAdvancesOnceAndTheRecordIsSaved) {
  WinBattle(4);
  // The reward is not yet in the balance while the popup waits for a press, so the expected total
  // is the present balance plus the reward.
  const int coins = game::Profile::Instance()->CoinAmount() + game::WinPopup::rewardCoinAmount;
  Win().nothankButton->Press();
  ASSERT_TRUE(testsupport::WatchAd());
  UntilSceneIs("Merge");
  ASSERT_EQ(Scene(), "Merge");
  EXPECT_EQ(Data().Level, 5);
  Frames(2);
  // After the restart the level and coins can only come from the saved record, which shows that
  // both were written.
  Restart();
  EXPECT_EQ(Data().Level, 5);
  EXPECT_EQ(game::Profile::Instance()->CoinAmount(), coins);
}

TEST_F(RewardsTest, NextLevelCalledTwiceMovesOnOnce) {
  WinBattle(4);
  // Two different calls that leave the popup, made back to back. Level 4 must become 5, not 6, and
  // one interstitial is all there is to watch.
  Win().NextLevel();
  Win().CompleteWin();
  ASSERT_TRUE(testsupport::WatchAd());
  UntilSceneIs("Merge");
  EXPECT_EQ(Scene(), "Merge");
  EXPECT_EQ(Data().Level, 5);
}

}  // namespace
}  // namespace battletest
