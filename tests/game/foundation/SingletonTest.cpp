// Singletons: creation named after the class, survival across loads, duplicates, Init once, data assets.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/foundation/KordoSingleton.h"
#include "game/foundation/LazySingleton.h"
#include "game/foundation/ResourceSingleton.h"

using namespace engine;
using namespace foundation;

namespace {

// The struct's own name is test data: an object made on demand is looked up below as
// "TestManager", while copies placed by scenes sit on objects with other names. Renaming it breaks
// those string checks.
struct TestManager : KordoSingleton<TestManager> {
  int serves = 0;
};

struct LazyManager : LazySingleton<LazyManager> {
  // Static, so it counts Init across all copies and outlives each test. A duplicate that wrongly
  // ran Init would push it past 1; SetUp has to zero it.
  static inline int initCount = 0;
  void Init() override { ++initCount; }
};

// Calls TestManager::Instance() from its creation hook, before a later sibling's copy has run its own.
struct EarlyCaller : Behaviour {
  // Static as well: without the reset in SetUp it would still point at a manager from an earlier
  // test's world.
  static inline TestManager* seen = nullptr;
  void OnCreate() override { seen = TestManager::Instance(); }
};

// It supplies no AssetName(), so its content comes from config/BattleTuning.json, the path the
// tests override.
struct BattleTuning : ResourceSingleton<BattleTuning> {
  static inline int onInitCount = 0;
  double speed = 0;
  std::string title;
  bool ready = false;
  // Speed is read before title, and the tests lean on that order: content that is no object at
  // all, such as [1, 2], is reported against "speed".
  void Load(const Json& json) override {
    speed = Number(json, "speed");
    title = String(json, "title");
  }
  void OnInit() override {
    // Counts across instances, so a test can tell that a failed Load never got as far as OnInit.
    ++onInitCount;
    ready = true;
  }
};

struct NamedAsset : ResourceSingleton<NamedAsset> {
  // Replaces the class name in the path: the file is config/FixDisplayData.json, not one called
  // NamedAsset.
  static std::string_view AssetName() { return "FixDisplayData"; }
  int rows = 0;
  // Goes straight to the JSON library instead of the Number and String helpers, so a wrong type
  // throws the library's own exception. That is how the tests check that such an exception still
  // surfaces as a ResourceError naming the file.
  void Load(const Json& json) override { rows = json.at("rows").get<int>(); }
  void OnInit() override {}
};

}  // namespace

class SingletonTest : public testsupport::EngineTest {
 protected:
  // Scenes First and Second both hold a TestManager but on differently named objects, so a test
  // can tell from the object's name which copy survived a load.
  void SetUp() override {
    EngineTest::SetUp();
    LazyManager::initCount = 0;
    EarlyCaller::seen = nullptr;
    auto& scenes = SceneManager::Get();
    scenes.Register("First", 0, [] { GameObject::Create("sceneManager")->AddComponent<TestManager>(); });
    scenes.Register("Second", 1, [] { GameObject::Create("sceneManager2")->AddComponent<TestManager>(); });
    scenes.Register("Lazy", 2, [] { GameObject::Create("lazy")->AddComponent<LazyManager>(); });
    // The order of the two objects is the point of this scene: the caller comes first, so its
    // creation hook asks for the manager while the manager's own hook is still to run.
    scenes.Register("Early", 3, [] {
      GameObject::Create("caller")->AddComponent<EarlyCaller>();
      GameObject::Create("sceneManager")->AddComponent<TestManager>();
    });
  }
};

TEST_F(SingletonTest, InstanceWithNoneAnywhereMakesAnObjectNamedAfterTheClass) {
  TestManager* made = TestManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "TestManager");
  // No scene owns an object made on demand, so it has to be persistent to outlive the next load.
  EXPECT_TRUE(World::Get().IsPersistent(made->gameObject()));
  EXPECT_EQ(TestManager::Instance(), made);
}

TEST_F(SingletonTest, LaterSceneCopyDestroysItselfAndTheFirstKeepsServing) {
  TestManager* first = TestManager::Instance();
  ASSERT_TRUE(SceneManager::Get().LoadScene("Second"));
  // The duplicate's destruction is deferred; a frame has to pass before the look-up by name can
  // show it gone.
  Frames(1);
  EXPECT_EQ(TestManager::Instance(), first);
  EXPECT_EQ(GameObject::Find("sceneManager2"), nullptr) << "the scene's duplicate destroys its own object";
  EXPECT_NE(GameObject::Find("TestManager"), nullptr);
}

TEST_F(SingletonTest, SceneCopySurvivesLoadsAndIsTheInstance) {
  ASSERT_TRUE(SceneManager::Get().LoadScene("First"));
  // Fetched by object name and not through Instance(), so that the first Instance() call is the
  // one being checked.
  TestManager* sceneCopy = GameObject::Find("sceneManager")->GetComponent<TestManager>();
  EXPECT_EQ(TestManager::Instance(), sceneCopy);
  ASSERT_TRUE(SceneManager::Get().LoadScene("Second"));
  Frames(1);
  EXPECT_EQ(TestManager::Instance(), sceneCopy);
  EXPECT_NE(GameObject::Find("sceneManager"), nullptr);
}

// The manager is handed out while its own creation hook is pending. Loading Second then shows that
// being found early does not cost it its persistence, and that the newcomer still gives way to it.
TEST_F(SingletonTest, CopyFoundBeforeItsCreationHookStillSurvivesLoads) {
  ASSERT_TRUE(SceneManager::Get().LoadScene("Early"));
  ASSERT_NE(EarlyCaller::seen, nullptr);
  EXPECT_EQ(EarlyCaller::seen->gameObject()->name(), "sceneManager") << "the scene's copy, not a new object";
  // An object with the class name would mean Instance() had missed the pending copy and made its
  // own.
  EXPECT_EQ(GameObject::Find("TestManager"), nullptr);
  ASSERT_TRUE(SceneManager::Get().LoadScene("Second"));
  Frames(1);
  EXPECT_EQ(TestManager::Instance(), EarlyCaller::seen);
}

TEST_F(SingletonTest, LazyInstanceRunsInitOnceAcrossCalls) {
  LazyManager* a = LazyManager::Instance();
  LazyManager* b = LazyManager::Instance();
  EXPECT_EQ(a, b);
  EXPECT_EQ(LazyManager::initCount, 1);
  EXPECT_TRUE(a->inited());
  EXPECT_EQ(a->gameObject()->name(), "LazyManager");
}

// Loading the same scene twice yields a duplicate because the first copy persists through the
// load, and the scene's builder then makes a second object called "lazy".
TEST_F(SingletonTest, LazySceneCopyInitsOnCreationAndNotAgainThroughInstance) {
  ASSERT_TRUE(SceneManager::Get().LoadScene("Lazy"));
  // Nothing has called Instance() yet, so this 1 comes from the creation hook alone.
  EXPECT_EQ(LazyManager::initCount, 1);
  LazyManager* copy = GameObject::Find("lazy")->GetComponent<LazyManager>();
  EXPECT_EQ(LazyManager::Instance(), copy);
  EXPECT_EQ(LazyManager::initCount, 1);
  // A second scene with its own copy: that copy goes without running Init.
  ASSERT_TRUE(SceneManager::Get().LoadScene("Lazy"));
  Frames(1);
  EXPECT_EQ(LazyManager::Instance(), copy);
  EXPECT_EQ(LazyManager::initCount, 1);
}

TEST_F(SingletonTest, DestroyedInstanceIsReplacedOnNextAccess) {
  TestManager* first = TestManager::Instance();
  Destroy(first->gameObject());
  // No frame runs after Destroy, so the first copy still occupies its memory. Instance() has to
  // reject a copy that exists but is marked destroyed, and the replacement cannot land on the same
  // address, which keeps the pointer comparison meaningful.
  TestManager* second = TestManager::Instance();
  EXPECT_NE(second, nullptr);
  EXPECT_NE(second, first);
}

TEST_F(SingletonTest, CopiesCountFromCreationUntilFreedSoALookUpSkipsTheSceneOnlyWhenNoneExists) {
  // Counts are compared with this starting value, so copies left from elsewhere do not matter. The
  // test then goes through +2 (both copies), +2 (one destroyed but not freed), +1, 0, and +1 again
  // for the one made on demand.
  const int before = TestManager::InstancesAlive();
  TestManager* first = GameObject::Create("first")->AddComponent<TestManager>();
  // Built inactive: a copy the look-up must still see once its object is switched on.
  GameObject* second = GameObject::Create("second");
  second->SetActive(false);
  // While its object is inactive the spare does not remove itself as a duplicate; that it is still
  // counted after the first is freed depends on this.
  TestManager* spare = second->AddComponent<TestManager>();
  EXPECT_EQ(TestManager::InstancesAlive(), before + 2);
  EXPECT_EQ(TestManager::Instance(), first);

  Destroy(first->gameObject());
  EXPECT_EQ(TestManager::InstancesAlive(), before + 2) << "a destroyed copy counts until it is freed";
  Frames(1);
  EXPECT_EQ(TestManager::InstancesAlive(), before + 1);
  // Switched on only once the first copy is freed, so the spare meets no rival and has no reason
  // to destroy itself.
  second->SetActive(true);
  EXPECT_EQ(TestManager::Instance(), spare) << "the remaining copy is found, not a new object made";

  Destroy(second);
  Frames(1);
  EXPECT_EQ(TestManager::InstancesAlive(), before);
  TestManager* made = TestManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "TestManager");
  EXPECT_EQ(TestManager::InstancesAlive(), before + 1);
}

// The only copy of a class is judged on its own object instead of walking the scene: in every state it
// can be in, the look-up must give what the walks give.
struct OnlyCopyCase {
  // Becomes part of the generated test's name, so it must be unique and made of letters, digits or
  // underscores, as GoogleTest requires.
  const char* name;
  // Makes the one TestManager in some state; true when it should be found.
  bool (*make)();
  bool building = false;  // the check runs while a tree is being built
};

// The slow reference answer that FindSceneInstance is compared with. A live copy wins; failing
// that, a copy still waiting for its creation hook counts, provided its object is going to be
// active.
TestManager* ByWalking() {
  if (TestManager* live = FindObjectOfType<TestManager>()) return live;
  TestManager* pending = nullptr;
  World::Get().VisitAll([&](GameObject* g) {
    // A copy whose hook has run but which the first look did not return is not live, so only
    // copies still awaiting their hook qualify here.
    if (TestManager* c = g->GetComponent<TestManager>(); c && !c->IsCreated() && WillBeActive(g)) pending = c;
    // Turns false at the first hit, which ends the walk and keeps that copy.
    return pending == nullptr;
  });
  return pending;
}

class OnlyCopyTest : public testsupport::EngineTest, public ::testing::WithParamInterface<OnlyCopyCase> {};

TEST_P(OnlyCopyTest, LookUpFindsWhatAWalkOfTheSceneFinds) {
  const int before = TestManager::InstancesAlive();
  // Has to come before make(), so that the copy's creation hook is held back and the look-up meets
  // it in its pending state.
  if (GetParam().building) World::Get().BeginConstruction();
  const bool expected = GetParam().make();
  // Confirms the premise of exactly one copy. The destroyed cases pass too, since no frame has run
  // and a destroyed copy counts until it is freed.
  ASSERT_EQ(TestManager::InstancesAlive(), before + 1);
  TestManager* walked = ByWalking();
  EXPECT_EQ(walked != nullptr, expected);
  EXPECT_EQ(FindSceneInstance<TestManager>(), walked);
  if (GetParam().building) World::Get().EndConstruction();
  // Asked again because ending construction runs the held-back hooks: a copy found as pending
  // before must now be found as live. For the other cases the answer simply has to stay the same.
  EXPECT_EQ(FindSceneInstance<TestManager>(), ByWalking()) << "after the tree was built";
}

GameObject* Parent(bool active) {
  GameObject* p = GameObject::Create("parent");
  p->SetActive(active);
  return p;
}

TestManager* ManagerUnder(GameObject* parent) {
  GameObject* g = GameObject::Create("manager");
  // The parent is set before the component is added, so under an inactive parent the manager is
  // never active, not even briefly.
  if (parent) g->transform()->SetParent(parent->transform(), false);
  return g->AddComponent<TestManager>();
}

INSTANTIATE_TEST_SUITE_P(
    States, OnlyCopyTest,
    ::testing::Values(
        OnlyCopyCase{"LiveRoot", [] {
                       ManagerUnder(nullptr);
                       return true;
                     }},
        OnlyCopyCase{"LiveChild", [] {
                       ManagerUnder(Parent(true));
                       return true;
                     }},
        OnlyCopyCase{"UnderAnInactiveParent", [] {
                       ManagerUnder(Parent(false));
                       return false;
                     }},
        OnlyCopyCase{"ItselfInactive",
                     [] {
                       // Here the object is active when the component is added and switched off
                       // afterwards, unlike the case with an inactive parent.
                       ManagerUnder(nullptr)->gameObject()->SetActive(false);
                       return false;
                     }},
        OnlyCopyCase{"ObjectDestroyed",
                     [] {
                       // Destruction is still pending when the check runs: the copy is counted as
                       // alive, yet must not be found.
                       Destroy(ManagerUnder(nullptr)->gameObject());
                       return false;
                     }},
        OnlyCopyCase{"ParentDestroyed",
                     [] {
                       GameObject* p = Parent(true);
                       ManagerUnder(p);
                       // Only the parent is passed to Destroy, so the manager's state has to be
                       // judged through its ancestors as well.
                       Destroy(p);
                       return false;
                     }},
        OnlyCopyCase{"ComponentDestroyed",
                     [] {
                       // The object stays and only the component goes, so looking at the object
                       // alone would give the wrong answer.
                       Destroy(ManagerUnder(nullptr));
                       return false;
                     }},
        OnlyCopyCase{"BeingBuilt", [] {
                       // During the check the hook has not run; the copy is expected all the same,
                       // because its whole branch is going to be active.
                       ManagerUnder(Parent(true));
                       return true;
                     },
                     true},
        OnlyCopyCase{"BeingBuiltUnderAnInactiveParent", [] {
                       // Pending like the case above, but the inactive parent means it will not
                       // become active, so it is missed both before and after construction ends.
                       ManagerUnder(Parent(false));
                       return false;
                     },
                     true}),
    [](const ::testing::TestParamInfo<OnlyCopyCase>& info) { return std::string(info.param.name); });

class ResourceSingletonTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The loaded instance is held statically and survives from test to test; without the reset an
    // override set later would not be read.
    BattleTuning::ResetInstance();
    NamedAsset::ResetInstance();
    BattleTuning::onInitCount = 0;
  }
  void TearDown() override {
    // Overrides are global too, and would otherwise replace the real files for tests that follow.
    Resources::ClearOverrides();
    BattleTuning::ResetInstance();
    NamedAsset::ResetInstance();
    EngineTest::TearDown();
  }
  // Gives the message of a ResourceError, or an empty string when the access succeeds. Other
  // exception types are not caught and fail the test, so this also checks the type.
  static std::string ErrorOf(const std::function<void()>& access) {
    try {
      access();
    } catch (const ResourceError& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(ResourceSingletonTest, MissingAssetRaisesTheExactTextAndTheNextAccessTriesAgain) {
  // An empty optional makes the file count as absent, whereas a string replaces its text.
  Resources::OverrideText("config/BattleTuning.json", std::nullopt);
  EXPECT_EQ(ErrorOf([] { BattleTuning::Instance(); }), "ERROR RESOURCE SINGLETON: BattleTuning not found");
  EXPECT_FALSE(BattleTuning::IsLoaded());

  // There is deliberately no ResetInstance between the two accesses: the failed one must have
  // stored nothing, or this text would not be picked up.
  Resources::OverrideText("config/BattleTuning.json", R"({"speed": 2.5, "title": "deep"})");
  BattleTuning* loaded = BattleTuning::Instance();
  EXPECT_DOUBLE_EQ(loaded->speed, 2.5);
  EXPECT_TRUE(loaded->ready);
  EXPECT_EQ(BattleTuning::Instance(), loaded);
  EXPECT_EQ(BattleTuning::onInitCount, 1) << "OnInit runs once, at the first use";
}

TEST_F(ResourceSingletonTest, BadContentIsReportedWithFileAndFieldAndNothingIsStored) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {"malformed json", R"({"speed": 2.5,)", {"config/BattleTuning.json", "malformed JSON"}},
      {"missing field", R"({"speed": 2.5})", {"config/BattleTuning.json", "\"title\"", "missing"}},
      {"wrong type", R"({"speed": "fast", "title": "x"})", {"config/BattleTuning.json", "\"speed\"", "not a number"}},
      {"not an object", R"([1, 2])", {"config/BattleTuning.json", "\"speed\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case names the same file, so an error logged by the previous case would satisfy the log
    // check below if it were kept.
    log.records.clear();
    Resources::OverrideText("config/BattleTuning.json", std::string(c.text));
    const std::string error = ErrorOf([] { BattleTuning::Instance(); });
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("config/BattleTuning.json", LogLevel::Error));
    // This is also what lets the cases share one loop without a reset: a stored instance would be
    // returned without reading the next text.
    EXPECT_FALSE(BattleTuning::IsLoaded());
    EXPECT_EQ(BattleTuning::onInitCount, 0);
  }
}

TEST_F(ResourceSingletonTest, LibraryTypeErrorsFromLoadNameTheFile) {
  Resources::OverrideText("config/FixDisplayData.json", R"({"rows": "many"})");
  const std::string error = ErrorOf([] { NamedAsset::Instance(); });
  EXPECT_NE(error.find("config/FixDisplayData.json"), std::string::npos) << error;
  EXPECT_FALSE(NamedAsset::IsLoaded());
  Resources::OverrideText("config/FixDisplayData.json", R"({"rows": 4})");
  EXPECT_EQ(NamedAsset::Instance()->rows, 4);
}
