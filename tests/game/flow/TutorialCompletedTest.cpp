// A finished sequence switches itself off on its scene's next load, whatever else would start it.
#include "TutorialSupport.h"
#include "support/EngineFixture.h"

#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"
#include "game/merge/MergeSceneUI.h"

#include <functional>

namespace {

using game::AnimalType;

// One finished sequence and where to look for it. The flag is a pointer to member, so a row can
// name it before there is any user data. The sequence is a function because the object exists only
// after the scene has loaded.
struct CompletedCase {
  const char* name;
  bool game::UserData::*flag;
  const char* scene;
  const char* hand;
  std::function<game::Tutorial*()> sequence;
};

// Searches the world first and falls back to the children of PLAY, inactive ones included, only
// when that finds nothing. The result is null if the fallback finds none either, or if there is no
// home screen. T must derive from Tutorial.
template <typename T>
game::Tutorial* Find() {
  std::vector<T*> found;
  engine::World::Get().FindObjectsOfType(found);
  if (found.empty())  // the play sequence sits on PLAY, shown only once a hero is owned
    if (game::MergeSceneUI* screen = game::MergeSceneUI::Instance.Get())
      return screen->fightingButton->gameObject()->GetComponentInChildren<T>(true);
  return found.empty() ? nullptr : found.front();
}

class TutorialCompleted : public testsupport::EngineTest, public ::testing::WithParamInterface<CompletedCase> {};

TEST_P(TutorialCompleted, ItsSequenceSwitchesOffOnTheFirstFrameAndShowsNoHand) {
  content::RegisterGameContent();
  game::UserData& data = game::Profile::Instance()->UserData();
  // Three heroes and every earlier sequence done: each sequence would start but for its own flag.
  for (int i = 0; i < 3; ++i)
    game::Profile::Instance()->AddHero(game::HeroCreator::CreateHeroData(AnimalType::Crab, AnimalType::Whale, AnimalType::Squid));
  data.IsTutorialMergeComplete = true;
  // For the FirstMerge row this is the same flag as the one just set; the other rows add a second.
  data.*GetParam().flag = true;
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene(GetParam().scene));
  Frames(200);
  game::Tutorial* tutorial = GetParam().sequence();
  ASSERT_NE(tutorial, nullptr);
  EXPECT_FALSE(tutorial->enabled());
  // A sequence that starts goes to step 0, so -1 means it never entered a step.
  EXPECT_EQ(tutorial->stepIndex, -1);
  EXPECT_EQ(tutorialtest::PointedAt(GetParam().hand), "");
  // Switching off must also be silent: none of the names its steps report may have been raised.
  for (const auto& step : tutorial->steps)
    for (const std::string& name : step->stepNames) EXPECT_FALSE(testsupport::Raised(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, TutorialCompleted,
    ::testing::Values(
        CompletedCase{"FirstMerge", &game::UserData::IsTutorialMergeComplete, "Merge", "tutorialMergeHand", Find<game::Tutorial1MergeScene>},
        CompletedCase{"ClickPlay", &game::UserData::IsTutorialMergeClickPlay, "Merge", "tutorialPlayHand", Find<game::TutorialClickPlay>},
        CompletedCase{"HeroMerge", &game::UserData::IsTutorialMergeHeroComplete, "Merge", "tutorialHeroHand", Find<game::Tutorial1MergeHero>},
        CompletedCase{"BattleFight", &game::UserData::IsTutorialBattleFightComplete, "FightingGame", "tutorialBattleHand",
                      Find<game::TutorialBattleFight>}),
    [](const ::testing::TestParamInfo<CompletedCase>& info) { return std::string(info.param.name); });

}  // namespace
