// Every way between the home screen and the battle, played through the real scenes: each goes behind the
// loading overlay, the old screen changes only once the overlay covers it, and the move ends with one
// OnLoadDone over the new screen. The MREC stands on the overlay while it is up.
#include "game/rewards/RewardsFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SceneQuery.h"
#include "game/ads/Ads.h"
#include "game/flow/BettwenLoading.h"
#include "game/flow/LoadingAppear.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"
#include "platform/ads/AdServices.h"
#include "support/AdsSupport.h"
#include "support/LoadingSupport.h"

#include <string>

namespace battletest {
namespace {

using game::BettwenLoading;

enum class Way { Play, Back, NextLevel, Home, Replay, Reset };

struct Caller {
  const char* name;
  Way way;
  const char* from;
  const char* to;  // empty: the first scene of the game
};

class SceneTransitionsTest : public RewardsTest, public ::testing::WithParamInterface<Caller> {
 protected:
  // A tap on the centre of the object, as a finger does, and the frames it takes to land.
  static void TapOn(const engine::GameObject* g) {
    // A banner that opened enlarged over the controls is folded first.
    if (const engine::GameObject* fold = engine::GameObject::Find("bannerCollapseButton"); fold && fold != g) TapOn(fold);
    engine::Vec2 p;
    ASSERT_TRUE(g && engine::SceneQuery::ScreenPointOf(g, p));
    engine::Input::QueueTap(p);
    Frames(3);
  }
  static void TapOn(const std::string& name) { TapOn(engine::GameObject::Find(name)); }

  static void OpenHome() {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
    Frames(30);
  }

  // Does what the player does for `way`, up to the scene change being asked for.
  static void Leave(Way way) {
    switch (way) {
      case Way::Play:
        AddHero(300, 60);
        OpenHome();
        TapOn("fightingButton");
        break;
      case Way::Back:
        AddHero(300, 60);
        OpenBattle();
        TapOn(UI().backButton->gameObject());
        break;
      case Way::NextLevel:
        WinBattle(4);
        TapOn(Win().nothankButton->gameObject());
        ASSERT_TRUE(testsupport::WatchAd());  // the interstitial after the coins
        break;
      case Way::Home:
      case Way::Replay:
        LoseBattle();
        TapOn((way == Way::Home ? Lose().homeButton : Lose().replayButton)->gameObject());
        ASSERT_TRUE(testsupport::WatchAd());
        break;
      case Way::Reset:
        OpenHome();
        TapOn("settingButton");
        Frames(45);  // the pop-in
        // The designer panel with the reset opens after five quick presses on the version.
        for (int i = 0; i < 5; ++i) TapOn("debugButton");
        TapOn("ResetButton");
        break;
    }
  }
};

TEST_P(SceneTransitionsTest, GoesBehindTheOverlayAndEndsOnceOverTheNewScene) {
  const Caller& c = GetParam();
  const engine::SceneInfo* first = engine::SceneManager::Get().Find(0);
  const std::string to = *c.to ? c.to : (first ? first->name : "Merge");
  int raised = 0;
  BettwenLoading::OnLoadDone.Add(this, [&] { ++raised; });
  game::Profile* profile = game::Profile::Instance();

  Leave(c.way);
  if (HasFatalFailure()) return;
  for (int i = 0; i < 240 && !testsupport::Transitioning(); ++i) Frames(1);
  ASSERT_TRUE(testsupport::Transitioning()) << "the overlay took the move";
  BettwenLoading& overlay = *BettwenLoading::Instance();
  EXPECT_EQ(overlay.sceneName, to);
  EXPECT_EQ(Scene(), c.from) << "the old screen stays while the overlay comes up";
  EXPECT_TRUE(overlay.group->activeInHierarchy());

  // The scene changes only under the whole overlay: the old screen's camera goes with it.
  auto* content = overlay.group->GetComponent<game::LoadingAppear>()->content.Get();
  auto* fade = overlay.group->GetComponent<engine::CanvasGroup>();
  engine::Handle<engine::GameObject> oldCamera(engine::GameObject::Find("Main Camera"));
  ASSERT_TRUE(oldCamera);
  bool changed = false, changedUnderCover = false;
  for (int i = 0; i < testsupport::kTransitionFrames && raised == 0; ++i) {
    Frames(1);
    if (!changed && !oldCamera) {
      changed = true;
      changedUnderCover = content->alpha == 1 && fade->alpha == 1;
    }
  }
  BettwenLoading::OnLoadDone.Remove(this);
  EXPECT_TRUE(changed);
  EXPECT_TRUE(changedUnderCover) << "the new scene came in behind the whole overlay";
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Scene(), to);
  EXPECT_FALSE(overlay.group->activeSelf());
  EXPECT_FALSE(overlay.IsTransitioning());
  EXPECT_EQ(game::Profile::Instance(), profile) << "the persistent managers live on";
  Frames(120);
  EXPECT_EQ(Scene(), to) << "one move, no second one";
}

INSTANTIATE_TEST_SUITE_P(Flow, SceneTransitionsTest,
                         ::testing::Values(Caller{"PlayButton", Way::Play, "Merge", "FightingGame"},
                                           Caller{"BattleBackButton", Way::Back, "FightingGame", "Merge"},
                                           Caller{"NextLevelAfterAWin", Way::NextLevel, "FightingGame", "Merge"},
                                           Caller{"HomeAfterALoss", Way::Home, "FightingGame", "Merge"},
                                           Caller{"ReplayAfterALoss", Way::Replay, "FightingGame", "FightingGame"},
                                           Caller{"SettingsReset", Way::Reset, "Merge", ""}),
                         [](const ::testing::TestParamInfo<Caller>& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, TheOverlayTakesEveryTapWhileItIsUp) {
  AddHero(300, 60);
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
  Frames(30);
  game::MergeSceneUI* screen = game::MergeSceneUI::Instance.Get();
  game::MergeMachine* machine = screen->currentMachine.Get();
  ASSERT_NE(machine, nullptr);
  engine::Vec2 play, card;
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf("fightingButton", play));
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf("animalCard_Crab", card));
  engine::Input::QueueTap(play);
  Frames(3);
  ASSERT_TRUE(testsupport::Transitioning());
  Frames(20);  // the overlay is in
  engine::Input::QueueTap(card);
  Frames(3);
  EXPECT_EQ(machine->GetJumpInCount(), 0) << "the card under the overlay was not reached";
  ASSERT_TRUE(testsupport::UntilSceneLoaded("FightingGame"));
}

TEST_F(RewardsTest, TheMrecStandsOnTheOverlayWhileItIsUpAndGoesWithIt) {
  AddHero(300, 60);
  OpenBattle();
  for (int i = 0; i < 600 && !game::Ads::IsMrectLoaded; ++i) Frames(1);
  ASSERT_TRUE(game::Ads::IsMrectLoaded);
  auto showing = [] { return platform::AdServices::Mediation().IsMRecShowing(game::Ads::Instance()->mrecAdUnitId); };
  EXPECT_FALSE(showing());
  UI().backButton->Press();
  bool shownWhileUp = false;
  for (int i = 0; i < testsupport::kTransitionFrames && testsupport::Transitioning(); ++i) {
    Frames(1);
    shownWhileUp = shownWhileUp || showing();
  }
  EXPECT_TRUE(shownWhileUp);
  EXPECT_EQ(Scene(), "Merge");
  EXPECT_FALSE(showing()) << "taken down with the overlay";
}

}  // namespace
}  // namespace battletest
