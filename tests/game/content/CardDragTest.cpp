// The scrolling card rows through the real scenes with scripted pointer input: a press that travels
// along the row scrolls it and never taps the card it went down on (no hero placed in the battle's
// preparation, none picked on the home screen); a tap with a small wobble still taps.
#include "../battle/BattleFixture.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/SceneQuery.h"
#include "game/merge/CardGrid.h"
#include "game/merge/UIHeroItem.h"

#include <string>

namespace battletest {
namespace {

struct Gesture {
  const char* name;
  bool home;         // the home screen's hero grid, else the battle's card row
  float travel;      // screen pixels along the scroll axis
  bool oneFrame;     // moved and released within one frame (a flick)
  bool taps;         // the card under the finger is tapped
};

class CardDragTest : public BattleTest, public ::testing::WithParamInterface<Gesture> {
 protected:
  // The battle's cards: heroes on the field. The home grid's: heroes left to pick.
  static int Taken(bool home) {
    if (!home) return static_cast<int>(Units().playerUnits.size());
    int left = 0;
    for (engine::Transform* c : engine::GameObject::Find("heorItemHolder")->transform()->children())
      if (auto* card = c->gameObject()->GetComponent<game::UIHeroItem>()) left += card->number;
    return 25 - left;
  }
};

TEST_P(CardDragTest, OnlyATapPicksTheCardUnderTheFinger) {
  const Gesture& g = GetParam();
  engine::Camera::SetScreenSize({540, 960});
  Data().Level = 3;
  for (int i = 0; i < 25; ++i) AddHero(300 + i, 60);
  game::CardGrid* grid = nullptr;
  if (g.home) {
    ASSERT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
    Frames(5);
    engine::Vec2 tab;
    ASSERT_TRUE(engine::SceneQuery::ScreenPointOf("heroTab", tab));
    engine::Input::QueueTap(tab);
    Frames(5);
    grid = engine::GameObject::Find("heorItemHolder")->GetComponent<game::CardGrid>();
  } else {
    OpenBattle();
    grid = UI().uiHeroHolder->gameObject()->GetComponent<game::CardGrid>();
  }
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(grid->MaxScroll(), 0.0f) << "25 heroes scroll";
  const int before = Taken(g.home);

  // Down on the card nearest the area's middle, along the scroll axis (left on the row, up the grid), up.
  engine::Vec2 middle, start;
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf(grid->gameObject(), middle));
  float best = 1e9f;
  for (engine::Transform* c : grid->transform()->children()) {
    engine::Vec2 p;
    if (c->gameObject()->activeInHierarchy() && engine::SceneQuery::ScreenPointOf(c->gameObject(), p) && glm::distance(p, middle) < best) {
      best = glm::distance(p, middle);
      start = p;
    }
  }
  const engine::Vec2 end = start + (g.home ? engine::Vec2(0, g.travel) : engine::Vec2(-g.travel, 0));
  engine::Input::PushPointerDown(start);
  Frames(1);
  if (!g.oneFrame) {
    for (int step = 1; step <= 4; ++step) {
      engine::Input::PushPointerMove(start + (end - start) * (static_cast<float>(step) / 4));
      Frames(1);
    }
  } else {
    engine::Input::PushPointerMove(end);
  }
  engine::Input::PushPointerUp(end);
  Frames(3);

  EXPECT_EQ(Taken(g.home), before + (g.taps ? 1 : 0));
  if (!g.taps && !g.oneFrame) {
    EXPECT_GT(grid->scrollOffset, 0.0f) << "the drag scrolled";
  }
  if (g.taps) {
    EXPECT_FLOAT_EQ(grid->scrollOffset, 0.0f) << "a wobble does not scroll";
  }
}

INSTANTIATE_TEST_SUITE_P(Cards, CardDragTest,
                         ::testing::Values(Gesture{"BattleRowDragScrollsAndPlacesNoHero", false, 80, false, false},
                                           Gesture{"BattleRowFlickPlacesNoHero", false, 80, true, false},
                                           Gesture{"BattleRowTapWithAWobblePlaces", false, 6, false, true},
                                           Gesture{"HomeGridDragScrollsAndPicksNoHero", true, 80, false, false},
                                           Gesture{"HomeGridTapWithAWobblePicks", true, 6, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace battletest
