// A new player's first start played by following the hands, as a newcomer does: the first merge, PLAY,
// the first placement and FIGHT, the victory's coins, and then a second start with nothing left to show.
#include "../merge/MergeSceneFixture.h"
#include "TutorialSupport.h"

#include "engine/ui/Button.h"
#include "game/battle/Gameplay.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/rewards/WinPopup.h"
#include "support/AdsSupport.h"

#include <functional>

using tutorialtest::PointedAt;
using tutorialtest::TapWhereTheHandPoints;

namespace {

constexpr const char* kMergeHand = "tutorialMergeHand";
constexpr const char* kPlayHand = "tutorialPlayHand";
constexpr const char* kHeroHand = "tutorialHeroHand";
constexpr const char* kBattleHand = "tutorialBattleHand";

const std::string& Scene() { return engine::SceneManager::Get().activeSceneName(); }

// Frames until `done` holds, at most `seconds` of game time; whether it held.
bool Until(const std::function<bool()>& done, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) engine::Engine::RunFrames(1);
  return done();
}

bool HandOn(const char* layer, const std::string& target) { return PointedAt(layer) == target; }

class FirstStart : public MergeSceneTest {};

TEST_F(FirstStart, FollowingTheHandsMergesPlaysPlacesAndFightsThenASecondStartShowsNoTutorial) {
  LoadMerge();
  ASSERT_EQ(PointedAt(kMergeHand), "animalCard_Squid") << "the hand starts on the first animal card";
  EXPECT_EQ(PointedAt(kHeroHand), "");
  for (int pick = 0; pick < 3; ++pick) TapWhereTheHandPoints(kMergeHand);
  ASSERT_TRUE(Until([] { return HandOn(kMergeHand, "mergeButton"); }, 2));
  TapWhereTheHandPoints(kMergeHand);
  ASSERT_TRUE(Until([] { return HandOn(kPlayHand, "fightingButton"); }, 8)) << "PLAY shows with its hand after the merge";
  TapWhereTheHandPoints(kPlayHand);

  ASSERT_TRUE(Until([] { return Scene() == "FightingGame" && !PointedAt(kBattleHand).empty(); }, 10))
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
  ASSERT_TRUE(testsupport::WatchAd());  // the interstitial after the coins
  ASSERT_TRUE(Until([] { return Scene() == "Merge"; }, 10));
  Frames(10);

  const game::UserData& data = profile()->UserData();
  EXPECT_TRUE(data.IsTutorialMergeComplete);
  EXPECT_TRUE(data.IsTutorialMergeClickPlay);
  EXPECT_TRUE(data.IsTutorialBattleFightComplete);
  EXPECT_FALSE(data.IsTutorialMergeHeroComplete) << "one hero: the hero merge comes with the third";
  EXPECT_EQ(data.Level, 2);
  for (const char* hand : {kMergeHand, kPlayHand, kHeroHand}) EXPECT_EQ(PointedAt(hand), "") << hand;
  const std::vector<std::string> firstRun = tutorialtest::TutorialEvents();
  EXPECT_EQ(firstRun, (std::vector<std::string>{
                          "tutorial_merge_pick_animals", "tutorial_merge_pick_animals", "tutorial_merge_click_merge",
                          "tutorial_merge_click_merge", "tutorial_merge_click_play", "tutorial_merge_click_play",
                          "tutorial_battle_pick_hero", "tutorial_battle_pick_hero", "tutorial_battle_click_fight",
                          "tutorial_battle_click_fight"}));

  // The second start, on the same data: no hand anywhere, no tutorial event.
  Restart();
  content::RegisterGameContent();
  LoadMerge();
  Frames(30);
  for (const char* hand : {kMergeHand, kPlayHand, kHeroHand}) EXPECT_EQ(PointedAt(hand), "") << hand;
  EXPECT_TRUE(tutorialtest::TutorialEvents().empty());
}

}  // namespace
