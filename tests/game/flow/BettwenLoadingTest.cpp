// The loading overlay on two small scenes of its own: when OnLoadDone comes, how the bar moves, the
// held moment, a second Load, bad scene names, and the plain Loading component.
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/content/GameContent.h"
#include "game/content/LoadingOverlay.h"
#include "game/flow/BettwenLoading.h"
#include "game/flow/Loading.h"
#include "game/flow/LoadingAppear.h"
#include "game/flow/LoadingEventFire.h"
#include "support/EngineFixture.h"
#include "support/LoadingSupport.h"

#include <cmath>
#include <vector>

namespace {

using game::BettwenLoading;

// Each test starts in Home with the overlay made and no load under way. Two alphas are watched:
// the group's, which drops as the overlay fades out, and the content's, which rises as it appears.
// The screen is covered whole only while both are 1.
class LoadingOverlayTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto& scenes = engine::SceneManager::Get();
    scenes.Register("Home", 41, [] {
      engine::GameObject::Create("homeMarker");
      content::EnsureLoadingOverlay();
    });
    scenes.Register("Away", 42, [] {
      engine::GameObject::Create("awayMarker");
      content::EnsureLoadingOverlay();
    });
    ASSERT_TRUE(scenes.LoadScene("Home"));
    Frames(1);
  }

  static BettwenLoading& Overlay() { return *BettwenLoading::Instance(); }
  static engine::GameObject* Group() { return Overlay().group.Get(); }
  static float GroupAlpha() { return Group()->GetComponent<engine::CanvasGroup>()->alpha; }
  static float ContentAlpha() { return Group()->GetComponent<game::LoadingAppear>()->content->alpha; }
  static const std::string& Scene() { return engine::SceneManager::Get().activeSceneName(); }
};

TEST_F(LoadingOverlayTest, OnLoadDoneComesOnceAfterTheFadeAndEveryEnabledFireRaisesItsOwn) {
  // Fires on an object that stays across the load, two enabled and one disabled.
  engine::GameObject* holder = engine::GameObject::Create("fires");
  engine::KeepAcrossLoads(holder);
  std::vector<game::LoadingEventFire*> fires{holder->AddComponent<game::LoadingEventFire>(), holder->AddComponent<game::LoadingEventFire>(),
                                             holder->AddComponent<game::LoadingEventFire>()};
  fires[2]->SetEnabled(false);
  std::vector<int> fired(3, 0);
  for (size_t i = 0; i < fires.size(); ++i) fires[i]->OnLoadDone.Add([&fired, i] { ++fired[i]; });

  int raised = 0;
  bool hiddenAtRaise = false;
  std::string sceneAtRaise;
  // The event is static and the callback refers to locals of this test, so it is removed under the
  // same key before they go out of scope.
  BettwenLoading::OnLoadDone.Add(this, [&] {
    ++raised;
    // Read inside the callback, the one place where the order shows: the group is off and its
    // alpha back at 1 before listeners are told.
    hiddenAtRaise = !Group()->activeSelf() && GroupAlpha() == 1;
    sceneAtRaise = Scene();
  });
  Overlay().Load("Away");
  EXPECT_TRUE(Group()->activeInHierarchy());
  float lowest = 1;
  // The alpha is sampled before each frame runs, so the last sample is what the frame before the
  // announcement left. A fade cut off at 0.1 or above would fail the check below.
  for (int i = 0; i < 600 && raised == 0; ++i) {
    lowest = std::min(lowest, GroupAlpha());
    Frames(1);
  }
  Frames(300);
  BettwenLoading::OnLoadDone.Remove(this);

  EXPECT_EQ(raised, 1);
  EXPECT_LT(lowest, 0.1f) << "raised only after the overlay faded out";
  EXPECT_TRUE(hiddenAtRaise) << "hidden and opaque again when the end is announced";
  EXPECT_EQ(sceneAtRaise, "Away");
  EXPECT_EQ(fired, (std::vector<int>{1, 1, 0}));
  EXPECT_FALSE(Overlay().IsTransitioning());
}

TEST_F(LoadingOverlayTest, TheBarFollowsAtItsSpeedAndIsFullOnlyOnceTheLoadReachedNineTenths) {
  // At the authored speed no frame moves it further than a frame's worth, and never back.
  Overlay().Load("Away");
  float last = 0, biggestStep = 0;
  bool wentBack = false;
  while (Overlay().IsTransitioning() && Overlay().DisplayedFill() < 1) {
    Frames(1);
    const float now = Overlay().DisplayedFill();
    biggestStep = std::max(biggestStep, now - last);
    wentBack = wentBack || now < last;
    last = now;
  }
  EXPECT_FALSE(wentBack);
  // One frame may add a sixtieth of fillSpeed: a speed of 0.6, say, would allow 0.01, plus a small
  // tolerance for float rounding.
  EXPECT_LE(biggestStep, Overlay().fillSpeed / 60.0f + 1e-4f);
  // The first move has to end here, because a Load asked for while one is under way is ignored.
  ASSERT_TRUE(testsupport::UntilLoadDone());

  // A bar quick enough to show the target itself shows each step of the load: the scene's progress
  // rises by 0.3 a frame to 0.9, and only there does the bar go to full.
  Overlay().fillSpeed = 10000;
  Overlay().Load("Home");
  std::vector<float> shown{Overlay().DisplayedFill()};
  while (Overlay().IsTransitioning()) {
    Frames(1);
    // At 10000 a second the bar could move about 166 in one frame, so it lands on its target at
    // once. Only changes are kept, so the frames in which the bar stands still, such as the hold
    // and the fade, add nothing.
    if (std::fabs(Overlay().DisplayedFill() - shown.back()) > 1e-4f) shown.push_back(Overlay().DisplayedFill());
  }
  // Four values and no 0.9: in the frame where the progress gets there the target is already 1, so
  // the bar goes from 0.6 straight to full. A wrong count ends the test, since the checks below
  // index up to 3.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_FLOAT_EQ(shown[0], 0);
  EXPECT_NEAR(shown[1], 0.3f, 1e-4f);
  EXPECT_NEAR(shown[2], 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(shown[3], 1);
}

TEST_F(LoadingOverlayTest, TheOverlayIsOpaqueAndEmptyAgainAtTheNextLoadAndThereIsOnlyOne) {
  Overlay().Load("Away");
  ASSERT_TRUE(testsupport::UntilLoadDone());
  Overlay().Load("Home");
  // No frame runs between Load and these checks, so Load itself has to show the group, empty the
  // bar and start the appearing over.
  EXPECT_TRUE(Group()->activeInHierarchy());
  EXPECT_EQ(GroupAlpha(), 1);
  EXPECT_EQ(Overlay().DisplayedFill(), 0);
  EXPECT_EQ(Overlay().fillAmount, 0);
  EXPECT_LT(ContentAlpha(), 1) << "the appear animation plays again";
  ASSERT_TRUE(testsupport::UntilLoadDone());
  std::vector<BettwenLoading*> overlays;
  // By now the overlay has been asked for three times: by Home in SetUp, by Away, and by Home
  // again.
  engine::World::Get().FindObjectsOfType(overlays);
  EXPECT_EQ(overlays.size(), 1u) << "both scenes ask for the overlay; it is made once";
}

TEST_F(LoadingOverlayTest, TheHeldMomentIsTheSharedGeneratorsDrawBetweenHalfASecondAndOne) {
  std::vector<double> holds;
  for (uint64_t seed : {3u, 11u, 29u}) {
    engine::Random::Seed(seed);
    const float expected = engine::Random::Range(0.5f, 1.0f);
    // Seeding again rewinds the generator, so the overlay's draw repeats the expected value. This
    // works only while nothing else draws from the shared generator before the hold does.
    engine::Random::Seed(seed);
    // The target is the scene that is not active, which gives Away, Home, Away over the three
    // seeds. With the active scene as target, the arrival check below would already hold in the
    // first frame.
    const std::string to = Scene() == "Home" ? "Away" : "Home";
    Overlay().Load(to);
    double arrived = -1, fading = -1;
    while (Overlay().IsTransitioning() && fading < 0) {
      Frames(1);
      if (arrived < 0 && Scene() == to) {
        arrived = engine::Time::time();
        EXPECT_EQ(GroupAlpha(), 1) << "the new scene comes in under the whole overlay";
      }
      // The fade is looked for only after the arrival, and the loop ends at the first alpha below
      // 1, so the difference of the two times is the held moment to within a frame.
      if (arrived >= 0 && GroupAlpha() < 1) fading = engine::Time::time();
    }
    ASSERT_GE(arrived, 0);
    ASSERT_GE(fading, 0);
    // The hold starts in the frame the scene came in; the fade first moves in the frame it ends.
    EXPECT_NEAR(fading - arrived, expected, 1.0 / 60 + 1e-3) << "seed " << seed;
    holds.push_back(fading - arrived);
    ASSERT_TRUE(testsupport::UntilLoadDone());
  }
  EXPECT_NE(holds[0], holds[1]);
}

TEST_F(LoadingOverlayTest, ALoadWhileOneIsUnderWayIsIgnored) {
  int raised = 0;
  BettwenLoading::OnLoadDone.Add(this, [&] { ++raised; });
  Overlay().Load("Away");
  Frames(30);
  Overlay().Load("Home");
  EXPECT_TRUE(log.Contains("already on the way to \"Away\"")) << "a second tap says why it does nothing";
  ASSERT_TRUE(testsupport::UntilSceneLoaded("Away"));
  // A second Load that was queued instead of dropped would show up in these frames, as another
  // announcement or as Home being active.
  Frames(300);
  BettwenLoading::OnLoadDone.Remove(this);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Scene(), "Away");
}

TEST_F(LoadingOverlayTest, AnUnknownSceneIsRefusedAndNothingCoversTheScreen) {
  Overlay().Load("Nowhere");
  EXPECT_TRUE(log.Contains("\"Nowhere\" is not available", engine::LogLevel::Error));
  EXPECT_FALSE(Overlay().IsTransitioning());
  EXPECT_FALSE(Group()->activeSelf());
  Frames(120);
  EXPECT_EQ(Scene(), "Home");
  // If the refusal had left the overlay in transition, this Load would be ignored as a second one.
  Overlay().Load("Away");
  EXPECT_TRUE(testsupport::UntilSceneLoaded("Away")) << "the overlay still works after a refusal";
}

class BareLoadingTest : public testsupport::EngineTest {};

TEST_F(BareLoadingTest, WithoutAnAuthoredOverlayTheSceneStillChanges) {
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("BareFirst", 43, [] { engine::GameObject::Create("first"); });
  scenes.Register("BareSecond", 44, [] { engine::GameObject::Create("second"); });
  ASSERT_TRUE(scenes.LoadScene("BareFirst"));
  // Neither scene made an overlay, so Instance() has to supply one itself. That one has no group,
  // and the move must still run to its end with nothing to show.
  BettwenLoading::Instance()->Load("BareSecond");
  EXPECT_TRUE(log.Contains("no group to show", engine::LogLevel::Warning));
  ASSERT_TRUE(testsupport::UntilLoadDone());
  EXPECT_EQ(scenes.activeSceneName(), "BareSecond");
}

TEST_F(BareLoadingTest, TheSceneLoaderLetsItsSceneInOnlyWithAFullBar) {
  auto& scenes = engine::SceneManager::Get();
  scenes.Register("LoaderBoot", 45, [] {
    engine::GameObject* g = engine::GameObject::CreateUI("bar");
    auto* bar = g->AddComponent<engine::Image>();
    // Half full, so that the 0 checked after loading can only come from the Loading component. Its
    // fillImage is set after AddComponent, so the emptying has to happen later than that, yet
    // before the test runs a frame.
    bar->fillAmount = 0.5f;
    auto* loading = g->AddComponent<game::Loading>();
    loading->sceneName = "LoaderNext";
    loading->fillImage = bar;
  });
  scenes.Register("LoaderNext", 46, [] { engine::GameObject::Create("next"); });
  ASSERT_TRUE(scenes.LoadScene("LoaderBoot"));
  auto* bar = engine::GameObject::Find("bar")->GetComponent<engine::Image>();
  EXPECT_EQ(bar->fillAmount, 0) << "emptied when created";
  float lastWhileBooting = 0;
  // The scene name is checked before the bar is read, because the bar belongs to LoaderBoot and
  // goes with it. The value kept is the one from just before the frame that changed the scene.
  for (int i = 0; i < 120 && scenes.activeSceneName() == "LoaderBoot"; ++i) {
    lastWhileBooting = bar->fillAmount;
    Frames(1);
  }
  EXPECT_EQ(scenes.activeSceneName(), "LoaderNext");
  EXPECT_GT(lastWhileBooting, 0.99f);
}

}  // namespace

namespace {

// Whatever scene a run starts in, the overlay is there before the first scene change.
class FirstSceneTest : public testsupport::EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FirstSceneTest, HasTheOverlayReadyAndHidden) {
  content::RegisterGameContent();
  const engine::SceneInfo* boot = engine::SceneManager::Get().Find(0);
  // "Boot" stands for whichever scene has build index 0, or Merge when there is none; the other
  // names are loaded as given.
  const std::string scene = std::string(GetParam()) == "Boot" ? (boot ? boot->name : "Merge") : GetParam();
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene(scene));
  Frames(2);
  // This is asked before Instance(), which can supply an overlay by itself and would hide that the
  // scene had made none.
  ASSERT_TRUE(BettwenLoading::HasInstance());
  BettwenLoading* overlay = BettwenLoading::Instance();
  ASSERT_TRUE(overlay->group && overlay->fillImage && overlay->adsPlactRect && overlay->scaler) << "built whole";
  EXPECT_FALSE(overlay->group->activeSelf());
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(2);
  EXPECT_EQ(BettwenLoading::Instance(), overlay) << "kept across loads, not made again";
}

INSTANTIATE_TEST_SUITE_P(Start, FirstSceneTest, ::testing::Values("Boot", "Merge", "FightingGame"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
