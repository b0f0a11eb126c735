// A new player's first start as a newcomer plays it: the splash, the story, the age screen, then the home
// screen with the hand on the first animal card; following the hands merges, plays, places and fights the
// first battle to a victory. The next start shows the age screen once more and no tutorial; a restart from
// the settings boots again, keeping the managers, with neither story, age screen nor tutorial.
#include "game/flow/BootFixture.h"
#include "TutorialSupport.h"

#include "engine/ui/Button.h"
#include "game/analytics/Analytic.h"
#include "game/battle/Gameplay.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/merge/MergeSceneUI.h"
#include "game/rewards/WinPopup.h"

using namespace tutorialtest;

namespace {

bool HandOn(const char* layer, const std::string& target) { return PointedAt(layer) == target; }
bool NoHandOnTheHomeScreen() {
  for (const char* hand : {kMergeHand, kPlayHand, kHeroHand})
    if (!PointedAt(hand).empty()) return false;
  return true;
}

class FirstStart : public BootTest {
 protected:
  // A start from the splash to the home screen; whether the story and the age screen came on the way.
  void StartAndReachHome(bool& story, bool& age) {
    story = age = false;
    ASSERT_TRUE(Until([&] {
      story = story || Story() != nullptr;
      return story || AgeScreen() != nullptr || (Scene() == "Merge" && !Splash());
    })) << "the story, the age screen or the home screen comes";
    if (story) ReadStory();
    ASSERT_TRUE(Until([&] {
      age = age || AgeScreen() != nullptr;
      return AgeScreen() != nullptr || (Scene() == "Merge" && !Splash());
    }));
    if (AgeScreen()) Tap("contineButton");
    ASSERT_TRUE(Until([] { return Scene() == "Merge" && !Splash(); }, 15)) << "the home screen comes in";
    Frames(30);
  }
};

TEST_F(FirstStart, TheStoryTheAgeScreenAndTheHandsLeadANewcomerThroughTheFirstBattleThenNeverAgain) {
  testsupport::WatchAdsAtOnce();
  Boot();
  ASSERT_TRUE(Until([] { return Story() != nullptr; })) << "a first start plays the story";
  ReadStory();
  ASSERT_TRUE(Until([] { return AgeScreen() != nullptr; }, 5)) << "then the age screen";
  Tap("contineButton");
  ASSERT_TRUE(Until([] { return Scene() == "Merge" && !Splash() && !PointedAt(kMergeHand).empty(); }, 15));
  EXPECT_EQ(PointedAt(kMergeHand), "animalCard_Squid") << "the hand is on the first animal card";

  for (int pick = 0; pick < 3; ++pick) TapWhereTheHandPoints(kMergeHand);
  ASSERT_TRUE(Until([] { return HandOn(kMergeHand, "mergeButton"); }, 2));
  TapWhereTheHandPoints(kMergeHand);
  ASSERT_TRUE(Until([] { return HandOn(kPlayHand, "fightingButton"); }, 8)) << "PLAY shows with its hand after the merge";
  TapWhereTheHandPoints(kPlayHand);

  ASSERT_TRUE(Until([] { return Scene() == "FightingGame" && !PointedAt(kBattleHand).empty(); }, 15))
      << "the battle opens with the hand on the first hero card";
  game::GameplayUI* ui = game::GameplayUI::Instance();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(PointedAt(kBattleHand), ui->uiBattleHeroItems.at(0)->gameObject()->name());
  TapWhereTheHandPoints(kBattleHand);
  ASSERT_TRUE(Until([] { return HandOn(kBattleHand, "fightButton"); }, 2));
  TapWhereTheHandPoints(kBattleHand);
  ASSERT_TRUE(Until([] { return game::Gameplay::Instance()->CurrentState() == game::GameplayStateKey::Win; }, 120));
  game::WinPopup* win = ui->WinPopup.Get();
  ASSERT_TRUE(Until([win] { return win->ShowFinished(); }, 20));
  Frames(30);
  tutorialtest::FoldBanner();
  win->nothankButtonLevel1->Press();
  ASSERT_TRUE(Until([] { return Scene() == "Merge" && game::MergeSceneUI::Instance.Get() != nullptr; }, 20));
  Frames(30);

  const game::UserData& data = Data();
  EXPECT_TRUE(data.IsTutorialMergeComplete);
  EXPECT_TRUE(data.IsTutorialMergeClickPlay);
  EXPECT_TRUE(data.IsTutorialBattleFightComplete);
  EXPECT_FALSE(data.IsTutorialMergeHeroComplete) << "one hero: the hero merge comes with the third";
  EXPECT_EQ(data.Level, 2);
  EXPECT_TRUE(NoHandOnTheHomeScreen());
  EXPECT_EQ(tutorialtest::TutorialEvents(),
            (std::vector<std::string>{"tutorial_merge_pick_animals", "tutorial_merge_pick_animals", "tutorial_merge_click_merge",
                                      "tutorial_merge_click_merge", "tutorial_merge_click_play", "tutorial_merge_click_play",
                                      "tutorial_battle_pick_hero", "tutorial_battle_pick_hero", "tutorial_battle_click_fight",
                                      "tutorial_battle_click_fight"}));

  // The second start on the same data: the age screen once more, no story, no hand.
  Restart();
  content::RegisterGameContent();
  testsupport::WatchAdsAtOnce();
  Boot();
  bool story = false, age = false;
  StartAndReachHome(story, age);
  EXPECT_FALSE(story);
  EXPECT_TRUE(age) << "the age screen shows on the first two starts";
  EXPECT_TRUE(NoHandOnTheHomeScreen());
  EXPECT_TRUE(tutorialtest::TutorialEvents().empty());

  // A restart from the settings popup's designer panel: the boot again, with the same managers.
  game::Ads* ads = game::Ads::Instance();
  game::Analytic* analytic = game::Analytic::Instance();
  game::Profile* profile = game::Profile::Instance();
  Tap("settingButton");
  engine::Engine::RunFor(0.7);
  for (int i = 0; i < 5; ++i) Tap("debugButton");
  Tap("ResetButton");
  ASSERT_TRUE(Until([] { return Scene() == "Splash" && Splash() != nullptr; }, 5)) << "a reset boots the game again";
  EXPECT_EQ(game::Ads::Instance(), ads);
  EXPECT_EQ(game::Analytic::Instance(), analytic);
  EXPECT_EQ(game::Profile::Instance(), profile);
  StartAndReachHome(story, age);
  EXPECT_FALSE(story);
  EXPECT_FALSE(age) << "the third start has no age screen";
  EXPECT_TRUE(NoHandOnTheHomeScreen());
  EXPECT_TRUE(tutorialtest::TutorialEvents().empty());
  EXPECT_TRUE(Data().IsTutorialBattleFightComplete) << "nothing is lost by the reset";
}

}  // namespace
