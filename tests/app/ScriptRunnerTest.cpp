// Scripts drive a real scene: taps reach buttons, expectations fail with a clear line and code 1.
#include "support/EngineFixture.h"

#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "game/content/LoadingOverlay.h"
#include "game/flow/BettwenLoading.h"

using namespace engine;

// Each test gets a canvas holding a 400 by 200 panel and an inactive hiddenPanel. Scripts reach
// these objects by name, so renaming one here changes which steps below succeed.
class ScriptRunnerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::CreateUI("panel", canvas->transform());
    panel->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {400, 200});
    // The text sits on a child, not on the panel itself, so "expect-text panel Level 3" passes
    // only if the step looks below the object it names.
    GameObject* label = GameObject::CreateUI("label", panel->transform());
    label->AddComponent<Text>()->text = "Level 3";
    GameObject* hidden = GameObject::CreateUI("hiddenPanel", canvas->transform());
    hidden->SetActive(false);
  }
  // Runs a script to its end (or 200 frames) and returns its exit code.
  int Run(const std::string& text) {
    app::ScriptRunner r;
    r.LoadText(text);
    // Tick runs before the frame, so the Tick that returns false is followed by no frame. A script
    // still going after 200 frames fails the Finished check instead of hanging the test.
    for (int i = 0; i < 200 && r.Tick(); ++i) Frames(1);
    EXPECT_TRUE(r.Finished());
    return r.ExitCode();
  }
};

TEST_F(ScriptRunnerTest, ExpectationsPassAndFail) {
  // A name that matches nothing counts as inactive, fails a tap and is passed over by tap-if. An
  // unknown step fails the run, while quit ends it with 0, so the failing expectation after it is
  // never reached. A wait-for that runs out of time gives 1.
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
      {"key escape\nkey back\nexpect-active panel\n", 0},
      {"wait-for panel\nexpect-active panel\n", 0},
      {"wait-for hiddenPanel 0.5\n", 1},
      {"tap-if nobody\ntap-if panel\nexpect-active panel\n", 0},
  };
  // Every case gets a new runner but shares the one scene, so a step that changed the scene would
  // be felt by the cases after it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(Run(c.script), c.code);
  }
}

TEST_F(ScriptRunnerTest, AKeyStepPressesTheKeyForTheNextFrame) {
  app::ScriptRunner r;
  r.LoadText("key escape\n");
  // Tick only hands the key over. GetKeyDown reports it in the frame that follows and no longer in
  // the one after that.
  EXPECT_TRUE(r.Tick());
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Input::KeyEscape));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Input::KeyEscape));
}

TEST_F(ScriptRunnerTest, WaitForGoesOnOnceTheObjectShows) {
  app::ScriptRunner r;
  r.LoadText("wait-for hiddenPanel 5\nexpect-active hiddenPanel\n");
  // Thirty frames are half a second here, far short of the 5 seconds allowed, so the step must
  // still be waiting each time.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(r.Tick());
    Frames(1);
  }
  // The path through the active canvas reaches the child while it is still inactive.
  GameObject::Find("Canvas")->transform()->Find("hiddenPanel")->gameObject()->SetActive(true);
  while (r.Tick()) Frames(1);
  EXPECT_EQ(r.ExitCode(), 0);
}

TEST_F(ScriptRunnerTest, FramesAndWaitsAdvanceTheGame) {
  app::ScriptRunner r;
  r.LoadText("frames 10\nwait 0.5\n");
  int frames = 0;
  while (r.Tick()) {
    Frames(1);
    ++frames;
  }
  // The fixture runs 60 frames a second: 10 frames for the first step plus 0.5 * 60 = 30 for the
  // wait. The exact total also shows that going from one step to the next costs no extra frame.
  EXPECT_EQ(frames, 40);
}

TEST_F(ScriptRunnerTest, TheScreenPointOfAUiElementIsItsCentre) {
  float x = 0, y = 0;
  // The panel is anchored at (0.5, 0.5) with no offset, so its centre is the middle of the screen
  // whatever its size.
  ASSERT_TRUE(app::ScreenPointOf("panel", x, y));
  Vec2 screen = Camera::ScreenSize();
  EXPECT_FLOAT_EQ(x, screen.x / 2);
  EXPECT_FLOAT_EQ(y, screen.y / 2);
  EXPECT_FALSE(app::ScreenPointOf("hiddenPanel", x, y));
}

TEST(OptionsTest, WindowTakesWidthByHeightAndRefusesOtherShapes) {
  app::Options o;
  std::string error;
  ASSERT_TRUE(app::ParseOptions({"--window", "768x1024"}, o, error)) << error;
  EXPECT_EQ(o.windowWidth, 768);
  EXPECT_EQ(o.windowHeight, 1024);
  // Most of these break the WIDTHxHEIGHT shape. "10x10" has the right shape and is refused for its
  // values, with the same message.
  for (const char* bad : {"768", "768x", "x1024", "768*1024", "10x10", "768x1024x2", "-5x900"}) {
    app::Options p;
    EXPECT_FALSE(app::ParseOptions({"--window", bad}, p, error)) << bad;
    EXPECT_NE(error.find("--window needs a size"), std::string::npos) << error;
  }
}

TEST(OptionsTest, ParsesTheHeadlessOptionsAndRejectsBadValues) {
  app::Options o;
  std::string error;
  // The words after the last option are not options themselves; they are kept in order in rest.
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

namespace {
// One script step that must be refused while loading, with a part of the message it must give.
struct BadStep {
  const char* name;
  const char* script;
  const char* message;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the struct.
void PrintTo(const BadStep& c, std::ostream* os) { *os << c.name; }

// The scene comes from the existing fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ScriptCheckTest : public ScriptRunnerTest, public ::testing::WithParamInterface<BadStep> {};

TEST_P(ScriptCheckTest, AStepWithBadNumbersFailsTheScriptBeforeAnyStepRuns) {
  app::ScriptRunner r;
  EXPECT_FALSE(r.LoadText(std::string("tap-at 10 10\n") + GetParam().script));
  EXPECT_NE(r.LoadError().find(GetParam().message), std::string::npos) << r.LoadError();
  // Searching backwards from position 0 can only match at the start, so this checks the prefix.
  EXPECT_EQ(r.LoadError().rfind("script line 2: ", 0), 0u) << r.LoadError();
  // A caller that ignores the result of LoadText still gets a run that ends at once with a failing
  // code.
  EXPECT_FALSE(r.Tick());
  EXPECT_EQ(r.ExitCode(), 1);
}

// "nan" and "inf" are numbers to the C library's parsers, so a check for unparsable text alone
// would let them through. 99999999999999999999 is above 9223372036854775807, the largest signed
// 64-bit value. The lambda supplies the test names, which must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptCheckTest,
    ::testing::Values(BadStep{"WaitForText", "wait abc", "wait needs a number of seconds"},
                      BadStep{"WaitForNaN", "wait nan", "not 'nan'"}, BadStep{"WaitBackwards", "wait -5", "not '-5'"},
                      BadStep{"WaitForever", "wait inf", "not 'inf'"}, BadStep{"WaitForNothing", "wait", "not ''"},
                      BadStep{"FramesWithATail", "frames 5x", "frames needs a positive whole number"},
                      BadStep{"FramesZero", "frames 0", "not '0'"},
                      BadStep{"FramesBeyondLong", "frames 99999999999999999999", "frames needs"},
                      BadStep{"TapAtOneNumber", "tap-at 12", "tap-at needs X Y"},
                      BadStep{"KeyWithAnUnknownName", "key space", "key needs one of escape, back, f11, f12, not 'space'"},
                      BadStep{"WaitForNobody", "wait-for", "wait-for needs NAME"},
                      BadStep{"WaitForWithBadSeconds", "wait-for panel soon", "not 'panel soon'"},
                      BadStep{"WaitForNoTime", "wait-for panel 0", "not 'panel 0'"}),
    [](const ::testing::TestParamInfo<BadStep>& i) { return std::string(i.param.name); });

TEST(ScriptFileTest, AFolderGivenAsTheScriptIsRefused) {
  app::ScriptRunner r;
  std::string error;
  auto dir = testsupport::FreshDataDir();
  // A folder and a missing file fail with different messages. On some systems a folder can be
  // opened like a file, and only reading from it fails.
  EXPECT_FALSE(r.LoadFile(dir.string(), error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
  EXPECT_FALSE(r.LoadFile((dir / "missing.txt").string(), error));
  EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;
}

struct OptionCase {
  const char* name;
  std::vector<std::string> args;
  const char* error;  // "" when accepted
};
void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
class OptionValuesTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionValuesTest, OutOfRangeAndEmptyValuesAreRefusedNamingTheOption) {
  app::Options o;
  std::string error;
  bool ok = app::ParseOptions(GetParam().args, o, error);
  if (*GetParam().error) {
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  } else {
    EXPECT_TRUE(ok) << error;
  }
}

// The seed limits are tested on both sides: 18446744073709551615 is 2^64 - 1 and is accepted, one
// more is refused.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionValuesTest,
    ::testing::Values(OptionCase{"SeedBeyond64Bits", {"--seed", "18446744073709551616"}, "--seed needs a whole number"},
                      OptionCase{"LargestSeed", {"--seed", "18446744073709551615"}, ""},
                      OptionCase{"NegativeSeed", {"--seed", "-1"}, "--seed needs"},
                      OptionCase{"SeedWithATail", {"--seed", "7up"}, "--seed needs"},
                      OptionCase{"FramesBeyondLong", {"--frames", "99999999999999999999"}, "--frames needs"},
                      OptionCase{"NegativeFrames", {"--frames", "-3"}, "--frames needs"},
                      OptionCase{"EmptyDataDir", {"--data-dir", ""}, "--data-dir needs a folder"},
                      OptionCase{"EmptyAssetDir", {"--asset-dir", ""}, "--asset-dir needs a folder"}),
    [](const ::testing::TestParamInfo<OptionCase>& i) { return std::string(i.param.name); });
}  // namespace

TEST_F(ScriptRunnerTest, WaitLoadedHoldsTheScriptUntilTheSceneChangeHasEnded) {
  SceneManager::Get().Register("Here", 47, [] { content::EnsureLoadingOverlay(); });
  // Only this scene creates thereMarker, so finding it active proves that the change went through.
  SceneManager::Get().Register("There", 48, [] { GameObject::Create("thereMarker"); });
  ASSERT_TRUE(SceneManager::Get().LoadScene("Here"));
  app::ScriptRunner r;
  r.LoadText("frames 2\nwait-loaded\nexpect-active thereMarker\n");
  // The frames step takes this Tick, so the scene change below starts before the script gets to
  // wait-loaded.
  EXPECT_TRUE(r.Tick());
  game::BettwenLoading::Instance()->Load("There");
  int frames = 0;
  // At 60 frames a second the limit is 15 seconds, longer than the 10 after which wait-loaded
  // gives up, so a stuck change ends as a failed script.
  while (r.Tick() && frames < 900) {
    Frames(1);
    ++frames;
    // Checked after each frame: while the transition runs, the script may not have come to its
    // end.
    if (game::BettwenLoading::Instance()->IsTransitioning()) {
      EXPECT_FALSE(r.Finished());
    }
  }
  EXPECT_TRUE(r.Finished());
  EXPECT_EQ(r.ExitCode(), 0);
  EXPECT_FALSE(game::BettwenLoading::Instance()->IsTransitioning());

  // No scene change at all: the step gives up after 10 s and fails the run.
  app::ScriptRunner idle;
  idle.LoadText("wait-loaded\n");
  // Giving up takes about 600 frames, so 900 leave room for it.
  for (int i = 0; i < 900 && idle.Tick(); ++i) Frames(1);
  EXPECT_TRUE(idle.Finished());
  EXPECT_EQ(idle.ExitCode(), 1);
}
