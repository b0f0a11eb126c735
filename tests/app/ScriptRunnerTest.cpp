// Scripts drive a real scene: taps reach buttons, expectations fail with a clear line and code 1.
#include "support/EngineFixture.h"

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"

using namespace engine;

class ScriptRunnerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateUI("panel", canvas->transform());
    panel->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    GameObject* label = GameObject::CreateUI("label", panel->transform());
    label->AddComponent<Text>()->text = "Level 3";
    GameObject* hidden = GameObject::CreateUI("hiddenPanel", canvas->transform());
    hidden->SetActive(false);
  }
  // Runs a script to its end (or 200 frames) and returns its exit code.
  int Run(const std::string& text) {
    app::ScriptRunner r;
    r.LoadText(text);
    for (int i = 0; i < 200 && r.Tick(); ++i) Frames(1);
    EXPECT_TRUE(r.Finished());
    return r.ExitCode();
  }
};

TEST_F(ScriptRunnerTest, ExpectationsPassAndFail) {
  struct Case {
    const char* script;
    int code;
  } cases[] = {
      {"expect-active panel\nexpect-inactive hiddenPanel\nexpect-inactive nobody\n", 0},
      {"# a comment\n\nexpect-text panel Level 3\n", 0},
      {"expect-text panel Level 4\n", 1},
      {"expect-active hiddenPanel\n", 1},
      {"expect-inactive panel\n", 1},
      {"tap nobody\n", 1},
      {"jump around\n", 1},
      {"frames 3\nquit\nexpect-active nobody\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), c.code);
  }
}

TEST_F(ScriptRunnerTest, FramesAndWaitsAdvanceTheGame) {
  app::ScriptRunner r;
  r.LoadText("frames 10\nwait 0.5\n");
  int frames = 0;
  while (r.Tick()) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(frames, 40);
}

TEST_F(ScriptRunnerTest, TheScreenPointOfAUiElementIsItsCentre) {
  float x = 0, y = 0;
  ASSERT_TRUE(app::ScreenPointOf("panel", x, y));
  Vec2 screen = Camera::ScreenSize();
  EXPECT_FLOAT_EQ(x, screen.x / 2);
  EXPECT_FLOAT_EQ(y, screen.y / 2);
  EXPECT_FALSE(app::ScreenPointOf("hiddenPanel", x, y));
}

TEST(OptionsTest, ParsesTheHeadlessOptionsAndRejectsBadValues) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/x", "prefs", "list"}, o, error));
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed.value(), 7u);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.rest, (std::vector<std::string>{"prefs", "list"}));

  for (auto bad : std::vector<std::vector<std::string>>{{"--frames"}, {"--frames", "ten"}, {"--seed", "-1"}, {"--script"}}) {
    app::Options x;
    EXPECT_FALSE(app::ParseOptions(bad, x, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}
