// Home and battle screens through the real scenes: Escape (Android's back key) closes the open dialog,
// steps back from the new hero and from the battle's preparation, asks before quitting at home and does
// nothing in a fight; the new hero's pedestal stays above the turntable.
#include "../battle/BattleFixture.h"
#include "../merge/MergeSceneFixture.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "game/merge/CardGrid.h"
#include "game/merge/HeroCreator.h"
#include "game/rewards/RewardConfirmPopup.h"
#include "engine/ui/SceneQuery.h"

#include <algorithm>

namespace {

void PressEscape() {
  engine::Input::PushKey(engine::Input::KeyEscape);
  engine::Engine::Step();
  engine::Engine::Step();
}

using HomeBackKey = MergeSceneTest;

TEST_F(HomeBackKey, AsksBeforeQuittingAndEscapeAgainMeansStay) {
  LoadMerge();
  EXPECT_FALSE(Active("QuitPopup"));
  PressEscape();
  EXPECT_TRUE(Active("QuitPopup"));
  EXPECT_FALSE(engine::Engine::QuitRequested());
  PressEscape();
  EXPECT_FALSE(Active("QuitPopup")) << "Escape on the question is STAY";
  EXPECT_FALSE(engine::Engine::QuitRequested());
  PressEscape();
  Frames(40);  // the dialog's pop-in
  Tap("quitButton");
  EXPECT_TRUE(engine::Engine::QuitRequested());
  engine::Engine::ClearQuit();
}

TEST_F(HomeBackKey, ClosesTheOpenDialogFirst) {
  game::MergeSceneUI* screen = LoadMerge();
  screen->RewardConfirmPopup->Show(game::AnimalType::Shark, [](bool) {});
  Frames(40);
  ASSERT_TRUE(Active("RewardConfirmPopup"));
  PressEscape();
  Frames(40);
  EXPECT_FALSE(Active("RewardConfirmPopup"));
  EXPECT_FALSE(Active("QuitPopup")) << "one press, one step";
}

TEST_F(HomeBackKey, StepsBackFromTheNewHeroWhenThereIsMoreToMerge) {
  profile()->AddAnimal(game::AnimalType::Crab, 3);  // enough left for another merge: the back button shows
  LoadMerge();
  for (const char* card : {"animalCard_Squid", "animalCard_Crab", "animalCard_Whale"}) {
    Tap(card);
    Seconds(0.6);
  }
  Seconds(1.5);
  Tap("mergeButton");
  Seconds(9);
  ASSERT_EQ(game::MergeSceneUI::Instance->CurrentState(), game::MergeState::MergeSuccess);
  ASSERT_TRUE(Active("backButton"));
  PressEscape();
  EXPECT_EQ(game::MergeSceneUI::Instance->CurrentState(), game::MergeState::MergeAnimalTab);
  EXPECT_FALSE(Active("QuitPopup"));
}

}  // namespace

namespace battletest {
namespace {

TEST_F(BattleTest, EscapeDuringPreparationGoesHomeAndDuringTheFightDoesNothing) {
  Data().Level = 2;
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(60);
  ASSERT_EQ(Battle().CurrentState(), game::GameplayStateKey::Playing);
  PressEscape();
  Frames(5);
  EXPECT_EQ(engine::SceneManager::Get().activeSceneName(), "FightingGame") << "no back during a fight";

  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(200);
  PressEscape();
  EXPECT_TRUE(testsupport::UntilSceneLoaded("Merge"));
}

TEST_F(BattleTest, EscapeWhileTheLoadingOverlayIsUpDoesNothing) {
  AddHero(300, 60);
  OpenBattle();
  PressEscape();
  ASSERT_TRUE(testsupport::Transitioning());
  // Pressed all the way through: over the leaving battle, then over the home screen coming in.
  for (int i = 0; i < testsupport::kTransitionFrames && testsupport::Transitioning(); ++i) PressEscape();
  EXPECT_EQ(engine::SceneManager::Get().activeSceneName(), "Merge");
  Frames(40);
  EXPECT_FALSE(engine::GameObject::Find("QuitPopup") && engine::GameObject::Find("QuitPopup")->activeInHierarchy())
      << "no quit question from presses the overlay took";
}

}  // namespace
}  // namespace battletest

namespace {

using NewHeroPedestal = MergeSceneTest;

TEST_F(NewHeroPedestal, ThePadUnderTheNewHeroNeverSinksIntoTheTurntable) {
  game::MergeSceneUI* screen = LoadMerge();
  for (const char* card : {"animalCard_Squid", "animalCard_Crab", "animalCard_Whale"}) {
    Tap(card);
    Seconds(0.6);
  }
  Seconds(1.5);
  game::MergeMachine* machine = screen->animalMergeMachine.Get();
  engine::Transform* slot = machine->slots.at(0).Get();
  const float rest = slot->position().y;
  Tap("mergeButton");
  Seconds(3);
  float lowest = 1e9f;
  for (int i = 0; i < 60 * 4; ++i) {
    Frames(1);
    lowest = std::min(lowest, slot->position().y);
  }
  // It bobs above where it stood before the merge and comes down to that height, not below it.
  EXPECT_GE(lowest, rest - 0.01f);
  EXPECT_LT(lowest, rest + 0.1f);
}

}  // namespace

namespace battletest {
namespace {

TEST_F(BattleTest, TwentyFiveHeroCardsKeepAReadableSizeAndTheRowScrolls) {
  Data().Level = 3;
  for (int i = 0; i < 25; ++i) AddHero(300 + i, 60);
  OpenBattle();
  auto* row = UI().uiHeroHolder->gameObject()->GetComponent<game::CardGrid>();
  ASSERT_NE(row, nullptr);
  EXPECT_GE(row->CardScale(), 0.75f) << "cards shrank until their power labels were unreadable";
  ASSERT_GT(row->MaxScroll(), 0.0f);
  EXPECT_FLOAT_EQ(row->scrollOffset, 0.0f);
  // The wheel over the row, and a drag along it, move it; it stops at its ends.
  engine::Vec2 centre;
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf(UI().uiHeroHolder->gameObject(), centre));
  engine::Input::PushPointerMove(centre);
  engine::Input::PushScroll({0, -3});
  Frames(2);
  EXPECT_GT(row->scrollOffset, 0.0f);
  float afterWheel = row->scrollOffset;
  engine::Input::PushPointerDown(centre);
  Frames(1);
  engine::Input::PushPointerMove(centre - engine::Vec2(150, 0));
  Frames(1);
  engine::Input::PushPointerUp(centre - engine::Vec2(150, 0));
  Frames(1);
  EXPECT_GT(row->scrollOffset, afterWheel) << "dragging left shows the cards further right";
  row->ScrollBy(1e6f);
  EXPECT_FLOAT_EQ(row->scrollOffset, row->MaxScroll());
}

}  // namespace
}  // namespace battletest

namespace {

using HomeHeroGrid = MergeSceneTest;

TEST_F(HomeHeroGrid, TwentyFiveHeroCardsKeepAReadableSizeAndTheGridScrolls) {
  for (int i = 0; i < 25; ++i)
    profile()->AddHero(game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Squid, game::AnimalType::Whale));
  LoadMerge();
  Tap("heroTab");
  Frames(5);
  auto* grid = engine::GameObject::Find("heorItemHolder")->GetComponent<game::CardGrid>();
  ASSERT_NE(grid, nullptr);
  EXPECT_GE(grid->CardScale(), 0.6f);
  EXPECT_GT(grid->MaxScroll(), 0.0f);
}

}  // namespace
