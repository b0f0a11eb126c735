// The story and the age screen on small stand-alone screens: pages without text or with one page, the
// age picker's bounds, its countdown and how age changes hold it, and a continue that happens once.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/ads/Ads.h"
#include "game/data/Profile.h"
#include "game/flow/StoryUI.h"
#include "game/flow/UISelectAge.h"
#include "game/merge/SkeletonGraphic.h"

#include <string>
#include <vector>

namespace {
using engine::GameObject;

engine::Button* MakeButton(const char* name, engine::Transform* parent) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->AddComponent<engine::Image>();
  return g->AddComponent<engine::Button>();
}

engine::Text* MakeText(const char* name, engine::Transform* parent) {
  return GameObject::CreateUI(name, parent)->AddComponent<engine::Text>();
}

// Builds the story from bare UI objects instead of a scene, so each test chooses how many pages
// there are and whether they show text. The end of a story is read from the profile's flag, not
// from the story object.
class StoryTest : public testsupport::EngineTest {
 protected:
  // A story of `count` half-second pages, built and started as the boot does.
  game::StoryUI* Play(int count, bool blockShowText) {
    // The story's references are filled in only after AddComponent, so the whole build sits in one
    // construction block that ends once they are all set.
    engine::World::Get().BeginConstruction();
    GameObject* root = GameObject::CreateUI("storyUI");
    auto* story = root->AddComponent<game::StoryUI>();
    auto* skeleton = GameObject::CreateUI("skeletonGraphic", root->transform())->AddComponent<game::SkeletonGraphic>();
    for (int i = 1; i <= count; ++i) {
      std::string n = "page" + std::to_string(i);
      // A page finds its clips by name, so the names pushed here and into the page must match.
      // Page 1 gets "page1" for 0.5 s, "page1_idle" for 1 s and the text key "story_1".
      skeleton->animations.push_back({n, 0.5f, game::RibbonMotion::Still});
      skeleton->animations.push_back({n + "_idle", 1.0f, game::RibbonMotion::Still});
      story->pages.push_back({"story_" + std::to_string(i), n, n + "_idle", 0, blockShowText});
    }
    GameObject* group = GameObject::CreateUI("pageCanvasGroup", root->transform());
    story->skeletonGraphic = skeleton;
    story->pageCanvasGroup = group->AddComponent<engine::CanvasGroup>();
    story->nextPageButton = MakeButton("nextPageButton", group->transform());
    story->pageText = MakeText("pageText", group->transform());
    story->skipButton = MakeButton("skipButton", root->transform());
    engine::World::Get().EndConstruction();
    // This only starts the routine; it moves on as the test runs frames, so the caller gets a
    // story that is still under way.
    story->StartRoutine(story->PlayAnimations());
    return story;
  }
  static bool Complete() { return game::Profile::Instance()->UserData().IsStoryComplete; }
};

TEST_F(StoryTest, AStoryOfPagesWithoutTextPlaysThroughWithoutATapAndCompletes) {
  game::StoryUI* story = Play(3, true);
  std::vector<std::string> played;
  // Looks at the track once a frame and notes a name only when it differs from the last, so a clip
  // that lasts many frames gives one entry. The limit of 200 frames ends the test if the story
  // never completes.
  for (int i = 0; i < 200 && !Complete(); ++i) {
    const std::string& now = story->skeletonGraphic->CurrentAnimation(0);
    if (played.empty() || played.back() != now) played.push_back(now);
    Frames(1);
  }
  EXPECT_TRUE(Complete());
  EXPECT_EQ(played, (std::vector<std::string>{"page1", "page2", "page3"})) << "each page's animation, back to back";
  // Three pages of 0.5 s make 1.5 s, with 0.2 s to spare for frame steps. Waiting out even one
  // idle clip of 1 s would go past the limit.
  EXPECT_LT(engine::Time::time(), 1.7f);
  EXPECT_EQ(story->pageCanvasGroup->alpha, 0) << "no text was shown";
}

TEST_F(StoryTest, AOnePageStoryNeverShowsSkipAndEndsOnNext) {
  game::StoryUI* story = Play(1, false);
  // Covers the half-second animation and the time the text needs to come in, after which the page
  // must sit and wait.
  engine::Engine::RunFor(1);
  // The page was given only the key "story_1", so this sentence also shows that the key was looked
  // up in the game's texts.
  EXPECT_EQ(story->pageText->text, "Deep below the waves, the Reef Kingdom lived in peace.");
  EXPECT_TRUE(story->pageCanvasGroup->interactable);
  EXPECT_FALSE(Complete()) << "the page waits for the player";
  EXPECT_FALSE(story->skipButton->gameObject()->activeSelf());
  story->nextPageButton->Press();
  Frames(2);
  EXPECT_TRUE(Complete());
  EXPECT_FALSE(story->skipButton->gameObject()->activeSelf());
}

TEST_F(StoryTest, NextDuringAPagesAnimationIsNotTakenBeforeItsTextIsIn) {
  game::StoryUI* story = Play(2, false);
  Frames(5);
  story->nextPageButton->Press();  // the group is not interactable yet: the press does nothing
  // Time enough for the press to take effect late, had it been stored instead of dropped.
  engine::Engine::RunFor(1);
  EXPECT_EQ(story->PageShown(), 1);
}

// Puts the age screen alone on a canvas, with the controls it needs made by hand, so the tests
// press its buttons directly and no scene is loaded.
class AgeScreenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* canvas = GameObject::CreateUI("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<engine::Canvas>();
    // The fields are assigned after AddComponent, so they must all be set before EndConstruction.
    // The single frame after it lets the screen fill in the texts that tests read at once.
    engine::World::Get().BeginConstruction();
    GameObject* root = GameObject::CreateUI("uiSelectAge", canvas->transform());
    screen = root->AddComponent<game::UISelectAge>();
    screen->scaler = scaler;
    screen->contineButton = MakeButton("contineButton", root->transform());
    screen->prevButton = MakeButton("prevButton", root->transform());
    screen->nextButton = MakeButton("nextButton", root->transform());
    screen->ageText = MakeText("ageText", root->transform());
    screen->timeText = MakeText("timeText", root->transform());
    screen->debugDPIText = MakeText("debugDPIText", root->transform());
    GameObject* place = GameObject::CreateUI("adPlaceRect", root->transform());
    screen->adPlaceRect = place->rectTransform();
    engine::World::Get().EndConstruction();
    Frames(1);
  }
  // Cuts off the fixed wording and parses the rest; stoi stops at the first character that is not
  // a digit, so "10s" gives 10. A text shorter than the wording, or one without a number, throws,
  // so call it only while the countdown is shown.
  int Shown() const { return std::stoi(screen->timeText->text.substr(std::string("Auto close and show later in ").size())); }
  game::UISelectAge* screen = nullptr;
};

struct AgeCase {
  const char* name;
  int start;
  bool next;
  int presses;
  int expected;
};

class AgeBoundsTest : public AgeScreenTest, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(AgeBoundsTest, TheAgeStaysWithinItsBounds) {
  const AgeCase& c = GetParam();
  // Written straight to the field, with no frame run before the checks, so only a press can
  // refresh the label. Even a press that changes nothing must do so: at 100 it has to put "100"
  // over the default "18".
  screen->currentAge = c.start;
  for (int i = 0; i < c.presses; ++i) (c.next ? screen->nextButton : screen->prevButton)->Press();
  EXPECT_EQ(screen->currentAge, c.expected);
  EXPECT_EQ(screen->ageText->text, std::to_string(c.expected));
}

// The bounds are 1 and 100. Ten steps down from 3 would reach -7 and stop at 1; ten steps up from
// 97 would reach 107 and stop at 100.
INSTANTIATE_TEST_SUITE_P(Presses, AgeBoundsTest,
                         ::testing::Values(AgeCase{"NextAtMaxKeepsMax", 100, true, 1, 100},
                                           AgeCase{"PreviousAtMinKeepsMin", 1, false, 1, 1},
                                           AgeCase{"NextFromTheDefault", 18, true, 1, 19},
                                           AgeCase{"ManyPreviousStopAtMin", 3, false, 10, 1},
                                           AgeCase{"ManyNextStopAtMax", 97, true, 10, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgeScreenTest, TheScreenShowsItsDefaultsAndClosesByItselfAfterElevenSeconds) {
  EXPECT_EQ(screen->ageText->text, "18");
  EXPECT_EQ(screen->timeText->text, "Auto close and show later in 10s");
  // Searching backwards from position 0 can match only at the start, so the prefix is checked and
  // the density itself is left open.
  EXPECT_EQ(screen->debugDPIText->text.rfind("density: ", 0), 0u);
  // The countdown shows 0 for a second of its own before it closes: at 10.5 s the text reads 0 and
  // the screen is still open, and at 11.7 s it has closed.
  engine::Engine::RunFor(10.5);
  EXPECT_EQ(Shown(), 0);
  EXPECT_FALSE(screen->IsContinue());
  engine::Engine::RunFor(1.2);
  EXPECT_TRUE(screen->IsContinue());
}

TEST_F(AgeScreenTest, ChangingTheAgeEveryHalfSecondHoldsTheCountdown) {
  engine::Engine::RunFor(2.5);
  const int before = Shown();
  for (int i = 0; i < 10; ++i) {
    screen->nextButton->Press();
    engine::Engine::RunFor(0.5);
  }
  // The ten presses cover 5 s, in which a free countdown would drop by about five. One step is
  // allowed for a second that was already running at the first press.
  EXPECT_LE(before - Shown(), 1) << "at most one more step while the player is choosing";
  const int held = Shown();
  engine::Engine::RunFor(3.2);
  EXPECT_LT(Shown(), held) << "counting again once the changes stop";
  EXPECT_FALSE(screen->IsContinue());
}

TEST_F(AgeScreenTest, ContinueTwiceOrAsTheCountdownEndsHappensOnceAndAfterATenthOfASecond) {
  // Just short of the close at eleven seconds, so the two presses and the countdown's own end fall
  // almost together.
  engine::Engine::RunFor(10.9);
  screen->contineButton->Press();
  screen->contineButton->Press();
  EXPECT_TRUE(screen->isUserProgressDone);
  EXPECT_FALSE(screen->IsContinue()) << "a tenth of a second later";
  const std::string shown = screen->timeText->text;
  // Past the tenth of a second that continuing takes. The 2 s after it would show a countdown that
  // was still running.
  engine::Engine::RunFor(0.15);
  EXPECT_TRUE(screen->IsContinue());
  engine::Engine::RunFor(2);
  EXPECT_EQ(screen->timeText->text, shown) << "the countdown stopped";
}

TEST_F(AgeScreenTest, TheMrecShowsOnceWhenLoadedAndHidesOnContinue) {
  game::Ads::IsMrectLoaded = true;
  Frames(2);
  EXPECT_TRUE(screen->showed);
  // The ad stays loaded for two frames yet is logged once, so a later frame does not show it
  // again.
  EXPECT_EQ(log.Count("loading pos a: "), 1);
  screen->contineButton->Press();
  engine::Engine::RunFor(0.2);
  EXPECT_TRUE(screen->IsContinue());
  // The flag is static and would outlive this test, so it is put back for the ones that follow.
  game::Ads::IsMrectLoaded = false;
}

}  // namespace
