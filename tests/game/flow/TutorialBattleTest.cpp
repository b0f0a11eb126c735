// The battle's tutorial through taps on the real preparation screen: the hand on the first card, then
// on FIGHT; picking again takes it back to the cards.
#include "../battle/BattleFixture.h"
#include "TutorialSupport.h"

#include "engine/PlayerPrefs.h"
#include "game/battle/SlotManager.h"
#include "game/flow/TutorialSteps.h"

using namespace tutorialtest;

namespace {


game::TutorialBattleFight* Fight() { return engine::FindObjectOfType<game::TutorialBattleFight>(); }

class TutorialBattle : public battletest::BattleTest {};

TEST_F(TutorialBattle, RepickingDuringFightGoesBackToPlacingThenFightCompletesIt) {
  AddHero(300, 60);
  OpenBattle();
  game::TutorialBattleFight* fight = Fight();
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->stepIndex, 0);
  EXPECT_EQ(PointedAt(kBattleHand), UI().uiBattleHeroItems[0]->gameObject()->name());
  TapWhereTheHandPoints(kBattleHand);
  Frames(1);
  ASSERT_EQ(fight->stepIndex, 1);
  EXPECT_EQ(PointedAt(kBattleHand), "fightButton");

  Frames(40);  // REPICK comes half a second after FIGHT
  tutorialtest::FoldBanner();  // the first placement's banner opens over the bottom
  ASSERT_TRUE(IsShown(UI().repickButton));
  engine::Vec2 p;
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf(UI().repickButton->gameObject(), p));
  engine::Input::QueueTap(p);
  Frames(3);
  EXPECT_EQ(fight->stepIndex, 0) << "no hero on the field: back to placing one";
  auto* pick = dynamic_cast<game::StepBattlePickHero*>(fight->CurrentStep());
  ASSERT_NE(pick, nullptr);
  EXPECT_FALSE(pick->picked);
  Frames(20);  // the cards grow back
  EXPECT_EQ(PointedAt(kBattleHand), UI().uiBattleHeroItems[0]->gameObject()->name());

  TapWhereTheHandPoints(kBattleHand);
  Frames(1);
  ASSERT_EQ(fight->stepIndex, 1);
  TapWhereTheHandPoints(kBattleHand);  // FIGHT
  Frames(2);
  EXPECT_TRUE(Data().IsTutorialBattleFightComplete);
  EXPECT_FALSE(fight->enabled());
  EXPECT_EQ(PointedAt(kBattleHand), "");
  EXPECT_NE(engine::PlayerPrefs::GetString("UserDataKey").find(R"("IsTutorialBattleFightComplete":true)"), std::string::npos)
      << "the flag is saved";
  EXPECT_EQ(tutorialtest::TutorialEvents(),
            (std::vector<std::string>{"tutorial_battle_pick_hero", "tutorial_battle_pick_hero", "tutorial_battle_click_fight",
                                      "tutorial_battle_pick_hero", "tutorial_battle_click_fight", "tutorial_battle_click_fight"}))
      << "an undo reports nothing; the step it returns to reports its end again";
}

TEST_F(TutorialBattle, WhileFightIsNotOfferedTheHandShowsTheNextCard) {
  Data().Level = 3;  // three slots
  AddHero(300, 60);
  AddHero(250, 50);
  OpenBattle();
  TapWhereTheHandPoints(kBattleHand);
  Frames(1);
  game::TutorialBattleFight* fight = Fight();
  ASSERT_EQ(fight->stepIndex, 1);
  EXPECT_FALSE(IsShown(UI().fightButton));
  EXPECT_EQ(PointedAt(kBattleHand), UI().uiBattleHeroItems[1]->gameObject()->name());
  TapWhereTheHandPoints(kBattleHand);
  EXPECT_EQ(PointedAt(kBattleHand), "fightButton");
}

TEST_F(TutorialBattle, ABattleWithNoHeroCardLogsAndShowsNoHand) {
  OpenBattle();
  EXPECT_EQ(PointedAt(kBattleHand), "");
  EXPECT_TRUE(log.Contains("needs a hero card", engine::LogLevel::Error));
  EXPECT_EQ(Fight()->stepIndex, 0) << "it waits; nothing times out";
}

}  // namespace

namespace {

TEST_F(TutorialBattle, LeavingMidwayAndComingBackStartsItAgainWithNothingLeftListening) {
  AddHero(300, 60);
  OpenBattle();
  ASSERT_EQ(Fight()->stepIndex, 0);
  const size_t listening = game::SlotManager::OnHeroPlaced.Count();  // the battle's own listeners and the step
  // Back to the home screen while the hand waits on the card, then into a new battle.
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
  Frames(5);
  OpenBattle();
  game::TutorialBattleFight* fight = Fight();
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->stepIndex, 0);
  TapWhereTheHandPoints(kBattleHand);  // the placement is raised to this battle's step only
  Frames(1);
  EXPECT_EQ(fight->stepIndex, 1);
  EXPECT_EQ(game::SlotManager::OnHeroPlaced.Count(), listening - 1) << "the ended step stopped listening, the left battle's step too";
}

}  // namespace
