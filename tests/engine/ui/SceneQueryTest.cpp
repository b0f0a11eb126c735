// Finding where an object is on the screen and what it shows, for scripted taps and text checks.
#include "engine/ui/UiFixture.h"

#include "engine/render/TextMesh.h"
#include "engine/ui/SceneQuery.h"

using namespace engine;
using uitest::UiTest;

// Looks objects up by name to find their point on the screen and the text they show, and checks
// both kinds of answer. Each query returns false when there is nothing to report and otherwise
// fills an out parameter. The tests build small hierarchies of canvas and plain scene objects and
// query them straight away, without running a frame first.
TEST_F(UiTest, ScreenPointsOfUiAndSceneObjects) {
  Camera::SetScreenSize({540, 960});
  GameObject* canvas = MakeCanvas();
  GameObject* box = MakeBox("box", canvas, {200, 300}, {100, 100});
  // With the pivot in its lower-left corner the box covers x 200 to 300 and y 300 to 400, so its
  // centre is (250, 350) in canvas units and (125, 175) on this half-size screen.
  box->rectTransform()->SetPivot({0, 0});  // the centre of the rectangle counts, not its pivot
  GameObject* hidden = MakeBox("hidden", canvas, {10, 10}, {10, 10});
  hidden->SetActive(false);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  // From z -10 the camera looks along +z: "ahead", left at the origin, lands in the middle of the
  // 540x960 screen, while "behind" at z -20 has no screen point.
  cam->transform()->SetPosition({0, 0, -10});
  GameObject::Create("ahead");
  GameObject* behind = GameObject::Create("behind");
  behind->transform()->SetPosition({0, 0, -20});

  Vec2 p;
  ASSERT_TRUE(SceneQuery::ScreenPointOf("box", p));
  EXPECT_NEAR(p.x, 125, 1e-3f);  // (200 + 50) * 0.5
  EXPECT_NEAR(p.y, 175, 1e-3f);
  ASSERT_TRUE(SceneQuery::ScreenPointOf("ahead", p));
  EXPECT_NEAR(p.x, 270, 1e-2f);
  EXPECT_NEAR(p.y, 480, 1e-2f);
  EXPECT_FALSE(SceneQuery::ScreenPointOf("behind", p));
  EXPECT_FALSE(SceneQuery::ScreenPointOf("hidden", p));
  EXPECT_FALSE(SceneQuery::ScreenPointOf("nobody", p));

  // A world-space canvas is seen through the camera.
  GameObject* bars = GameObject::CreateUI("bars");
  bars->AddComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  // The canvas stays at the origin, so the centre of the bar stretched over it lies on the
  // camera's axis and maps to the middle of the screen.
  bars->rectTransform()->SetSizeDelta({2, 1});
  GameObject* bar = GameObject::CreateUI("bar", bars->transform());
  bar->rectTransform()->Stretch();
  ASSERT_TRUE(SceneQuery::ScreenPointOf("bar", p));
  EXPECT_NEAR(p.x, 270, 1e-2f);
  EXPECT_NEAR(p.y, 480, 1e-2f);
}

TEST_F(UiTest, TheTextShownIsTheFirstLiveTextOnOrUnderTheObject) {
  GameObject* canvas = MakeCanvas();
  GameObject* card = MakeBox("card", canvas, {500, 500}, {300, 300});
  GameObject* off = GameObject::CreateUI("off", card->transform());
  off->AddComponent<Text>()->text = "hidden";
  off->SetActive(false);
  GameObject* disabled = GameObject::CreateUI("disabled", card->transform());
  auto* dt = disabled->AddComponent<Text>();
  dt->text = "disabled";
  // Just the component is off; the object stays active, so the search still goes into its
  // children. Going depth first, it meets "Level 3" below this object before the later sibling
  // "second".
  dt->SetEnabled(false);
  GameObject* deep = GameObject::CreateUI("deep", disabled->transform());
  deep->AddComponent<Text>()->text = "Level 3";
  GameObject* label = GameObject::CreateUI("label", card->transform());
  label->AddComponent<Text>()->text = "second";

  std::string s;
  ASSERT_TRUE(SceneQuery::TextShownBy("card", s));
  EXPECT_EQ(s, "Level 3");
  ASSERT_TRUE(SceneQuery::TextShownBy("label", s));
  EXPECT_EQ(s, "second");

  GameObject* unit = GameObject::Create("unit");
  GameObject* number = GameObject::Create("number", unit->transform());
  number->AddComponent<TextMesh>()->text = "120";
  ASSERT_TRUE(SceneQuery::TextShownBy("unit", s));
  EXPECT_EQ(s, "120");

  GameObject* empty = GameObject::CreateUI("empty", canvas->transform());
  (void)empty;
  // A preset value shows that a failed lookup leaves the caller's string as it was.
  s = "unchanged";
  EXPECT_FALSE(SceneQuery::TextShownBy("empty", s));
  EXPECT_FALSE(SceneQuery::TextShownBy("nobody", s));
  EXPECT_EQ(s, "unchanged");
}
