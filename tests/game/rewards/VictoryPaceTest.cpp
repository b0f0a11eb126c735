// How soon a won battle lets the player go on, through the real battle scene: the time from the last
// enemy's death until the victory popup offers a button the player can really press (fully grown and
// the topmost control under its centre, not under a banner), and a tap that hurries the presentation.
#include "game/rewards/RewardsFixture.h"

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SceneQuery.h"
#include "game/rewards/UIRewardAnimal.h"

#include <string>

namespace battletest {
namespace {

using game::AnimalType;

// The button the player could press now, or nullptr: interactable, at its full size, and what a tap on
// its centre would reach.
engine::Button* Usable(engine::Button* b) {
  if (!b || !b->IsInteractable()) return nullptr;
  const game::WinPopup& win = *game::GameplayUI::Instance()->WinPopup.Get();
  if (b->transform()->lossyScale().x < 0.99f * win.transform()->lossyScale().x) return nullptr;
  engine::Vec2 centre;
  if (!engine::SceneQuery::ScreenPointOf(b->gameObject(), centre)) return nullptr;
  engine::GameObject* hit = engine::EventSystem::RaycastTopmost(centre);
  for (engine::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (engine::Button* owner = t->gameObject()->GetComponent<engine::Button>()) return owner == b ? b : nullptr;
  return nullptr;
}

void TapScreen(engine::Vec2 p) {
  engine::Input::PushPointerDown(p);
  engine::Engine::Step();
  engine::Input::PushPointerUp(p);
  engine::Engine::Step();
}

struct Pace {
  const char* name;
  int level;
  bool tap;             // the player taps the popup as soon as it shows
  const char* first;    // the first button offered
  double notBefore;     // seconds after the last enemy's death
  double within;
};

class VictoryPaceTest : public RewardsTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(VictoryPaceTest, TheFirstButtonComesInTime) {
  const Pace& c = GetParam();
  engine::Camera::SetScreenSize({540, 960});
  Data().Level = c.level;
  AddHero(300, 60);
  OpenBattle();
  TapCard(0);
  PressFight();
  Frames(30);
  const int sharks = Count(AnimalType::Shark), before = AnimalSum();
  for (auto& u : Units().enemyUnits)
    if (game::Unit* e = u.Get()) e->TakeDamage(e->health);
  ASSERT_EQ(Battle().CurrentState(), game::GameplayStateKey::Win);
  const double died = engine::Time::time();

  game::WinPopup& win = Win();
  engine::Button* buttons[] = {win.rewardButton.Get(), win.nothankButton.Get(), win.nothankButtonLevel1.Get()};
  engine::Button* first = nullptr;
  bool tapped = false;
  for (int i = 0; i < 60 * 12 && !first; ++i) {
    if (c.tap && !tapped && win.IsShowing()) {
      TapScreen({270, 700});  // the shade above the panel, or the cage scene
      tapped = true;
    }
    Frames(1);
    for (engine::Button* b : buttons)
      if (!first) first = Usable(b);
  }
  ASSERT_NE(first, nullptr) << "no button to press 12 s after the victory";
  const double waited = engine::Time::time() - died;
  EXPECT_EQ(first->gameObject()->name(), c.first);
  EXPECT_GE(waited, c.notBefore);
  EXPECT_LE(waited, c.within);
  RecordProperty("seconds_to_first_button", std::to_string(waited));
  // Hurried or not, every step of the presentation was taken: both animals granted, the new kind freed.
  EXPECT_EQ(AnimalSum(), before + 2) << "the two rewards";
  if (c.level == 1) {
    EXPECT_EQ(Count(AnimalType::Shark), sharks + 1);
    EXPECT_FALSE(win.cageGroup->activeSelf());
  }
  EXPECT_EQ(win.Hurried(), c.tap);
}

INSTANTIATE_TEST_SUITE_P(
    Rewards, VictoryPaceTest,
    ::testing::Values(Pace{"LevelTwoOffersTheVideoWithinThreeSeconds", 2, false, "rewardButton", 1.5, 3.2},
                      Pace{"LevelOnePlaysTheWholeCageSceneFirst", 1, false, "nothankButtonLevel1", 5.0, 9.0},
                      Pace{"LevelOneTappedSkipsToCollectAtOnce", 1, true, "nothankButtonLevel1", 0.0, 1.5},
                      Pace{"LevelFiveTappedSkipsToTheVideoOffer", 5, true, "rewardButton", 0.0, 1.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battletest
