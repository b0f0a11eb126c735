// Scene loads: held activation, progress, the persistent set.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/World.h"

using namespace engine;

namespace {
// Writes its tag and the lifecycle hook to a shared list, so tests can compare the order of events
// across several objects.
struct Marker : Behaviour {
  // Static because the scene builders create markers with no access to the fixture. The hooks use
  // it without a null check, so it must be set before the first Marker exists.
  static inline std::vector<std::string>* trace = nullptr;
  std::string tag;
  explicit Marker(std::string t) : tag(std::move(t)) {}
  void OnCreate() override { trace->push_back(tag + ".create"); }
  void OnEnable() override { trace->push_back(tag + ".enable"); }
  void OnDestroy() override { trace->push_back(tag + ".destroy"); }
};
}  // namespace

class SceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Marker::trace = &trace;
    auto& sm = SceneManager::Get();
    // The builder is stored and runs on each load of the scene. The number is the index that
    // LoadScene also accepts in place of the name.
    sm.Register("Splash", 0, [] {
      GameObject::Create("splashRoot")->AddComponent<Marker>("splash");
    });
    sm.Register("Merge", 1, [] {
      GameObject* root = GameObject::Create("mergeRoot");
      root->AddComponent<Marker>("merge");
      GameObject::Create("child", root->transform())->AddComponent<Marker>("mergeChild");
    });
  }
  std::vector<std::string> trace;
};

TEST_F(SceneTest, LoadSceneByIndexBuildsAndActivatesAtOnce) {
  ASSERT_TRUE(SceneManager::Get().LoadScene(0));
  // Create and enable have both run by the time LoadScene returns, with no frame in between.
  EXPECT_EQ(trace, (std::vector<std::string>{"splash.create", "splash.enable"}));
  EXPECT_EQ(SceneManager::Get().activeSceneName(), "Splash");
  EXPECT_NE(GameObject::Find("splashRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  SceneManager::Get().LoadScene(0);
  // Drops the Splash events of the load above, so the empty check below proves that Merge has
  // built nothing yet.
  trace.clear();
  auto op = SceneManager::Get().LoadSceneAsync("Merge");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  EXPECT_FALSE(op->isDone());
  // Far more frames than an unheld load needs, so progress stands at 0.9 because of the hold and
  // not for lack of time.
  Frames(20);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(trace.empty());
  EXPECT_NE(GameObject::Find("splashRoot"), nullptr) << "the old scene stays while activation is held";

  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The old scene is torn down before the new one is built. Then all creates run, parent before
  // child, and only after them the enables, so an OnEnable can count on the whole scene having
  // been created.
  EXPECT_EQ(trace, (std::vector<std::string>{"splash.destroy", "merge.create", "mergeChild.create", "merge.enable",
                                             "mergeChild.enable"}));
  EXPECT_EQ(GameObject::Find("splashRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadTakesAtLeastOneFrame) {
  auto op = SceneManager::Get().LoadSceneAsync("Merge");
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("mergeRoot"), nullptr);
  // Stops as soon as the load is done; the limit of 10 keeps a stuck load from looping forever.
  for (int i = 0; i < 10 && !op->isDone(); ++i) Frames(1);
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, KeptObjectsSurviveLoadsAndChildrenCannotBeKeptAlone) {
  SceneManager::Get().LoadScene(0);
  GameObject* manager = GameObject::Create("manager");
  manager->AddComponent<Marker>("manager");
  KeepAcrossLoads(manager);
  // Has a parent in the scene, so keeping it is refused with a warning.
  GameObject* child = GameObject::Create("child", GameObject::Find("splashRoot")->transform());
  KeepAcrossLoads(child);
  EXPECT_TRUE(log.Contains("only works on root objects", LogLevel::Warning));

  SceneManager::Get().LoadScene("Merge");
  EXPECT_NE(GameObject::Find("manager"), nullptr);
  EXPECT_EQ(GameObject::Find("splashRoot"), nullptr);
  SceneManager::Get().LoadScene("Splash");
  EXPECT_NE(GameObject::Find("manager"), nullptr);
  // Persistent objects come after the scene's own in lookups.
  EXPECT_EQ(FindObjectOfType<Marker>()->tag, "splash");
}

TEST_F(SceneTest, UnknownScenesAreReportedNotLoaded) {
  EXPECT_FALSE(SceneManager::Get().LoadScene("Nowhere"));
  EXPECT_EQ(SceneManager::Get().LoadSceneAsync("Nowhere"), nullptr);
  // Only indexes 0 and 1 are registered.
  EXPECT_FALSE(SceneManager::Get().LoadScene(7));
  EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
}

TEST_F(SceneTest, AButtonThatLoadsASceneAtOnceIsNotFreedUnderItself) {
  struct Loader : Behaviour {
    bool after = false;
    // Replaces the scene from inside one of its own components, so the object has to stay in
    // memory until this call has returned.
    void OnUpdate() override {
      SceneManager::Get().LoadScene("Merge");
      after = !IsLive();  // still readable: freed only at the end of the frame
    }
  };
  SceneManager::Get().LoadScene("Splash");
  GameObject* root = GameObject::Find("splashRoot");
  auto* loader = root->AddComponent<Loader>();
  // The raw loader pointer must not be used once the frame has run; the handle can still be tested
  // then.
  Handle<Loader> h(loader);
  Frames(1);
  EXPECT_FALSE(h) << "the old scene is gone after the frame";
  EXPECT_NE(GameObject::Find("mergeRoot"), nullptr);
}
