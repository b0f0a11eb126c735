// Hook order of the scene-object lifecycle, as tables of what ran.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/World.h"

using namespace engine;
using Trace = std::vector<std::string>;

namespace {
// Probes reach the running test's trace through this pointer. Their hooks dereference it without a
// check, so SetUp has to set it before a probe is added.
Trace* gTrace = nullptr;

// Behaviour that records "tag.hook" in the shared trace, so one vector comparison checks both
// which hooks ran and in what order across several probes.
struct Probe : Behaviour {
  std::string tag;
  // Let a test act from inside a hook. Each runs after the hook's own entry is pushed, so whatever
  // it triggers appears later in the trace; an empty one is skipped.
  std::function<void(Probe&)> onCreate, onUpdate;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void OnCreate() override {
    gTrace->push_back(tag + ".create");
    if (onCreate) onCreate(*this);
  }
  void OnEnable() override { gTrace->push_back(tag + ".enable"); }
  void OnStart() override { gTrace->push_back(tag + ".start"); }
  void OnUpdate() override {
    gTrace->push_back(tag + ".update");
    if (onUpdate) onUpdate(*this);
  }
  void OnLateUpdate() override { gTrace->push_back(tag + ".late"); }
  void OnDisable() override { gTrace->push_back(tag + ".disable"); }
  void OnDestroy() override { gTrace->push_back(tag + ".destroy"); }
};
}  // namespace

class LifecycleTest : public testsupport::EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so the pointer must be set again here; the
  // trace of the previous test is gone with its fixture.
  void SetUp() override {
    EngineTest::SetUp();
    gTrace = &trace;
  }
  // Hands over what ran since the last call and leaves the vector empty, so each comparison covers
  // one stretch of the test. The vector object itself stays in place, which keeps gTrace valid.
  Trace Take() { return std::exchange(trace, {}); }
  Trace trace;
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectCreatesAndEnablesAtOnceThenStartsBeforeFirstUpdate) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Probe>("a");
  EXPECT_EQ(Take(), (Trace{"a.create", "a.enable"}));
  // Two frames, because the second one shows that start is not repeated: it adds just update and
  // late.
  Frames(2);
  EXPECT_EQ(Take(), (Trace{"a.start", "a.update", "a.late", "a.update", "a.late"}));
}

TEST_F(LifecycleTest, InstantiateRunsCreatePassThenEnablePassInHierarchyOrder) {
  Prefab prefab{"Unit", [](GameObject& root) {
                  root.AddComponent<Probe>("root1");
                  GameObject* child = GameObject::Create("child", root.transform());
                  child->AddComponent<Probe>("child");
                  // Added after the child has its probe, so order of adding and hierarchy order
                  // differ: the first would give root1, child, root2, the second gives root1,
                  // root2, child.
                  root.AddComponent<Probe>("root2");
                }};
  GameObject* made = Instantiate(prefab);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name(), "Unit(Clone)");
  EXPECT_EQ(Take(), (Trace{"root1.create", "root2.create", "child.create", "root1.enable", "root2.enable", "child.enable"}));
}

TEST_F(LifecycleTest, ComponentEnabledByAnothersCreateGetsItsEnableInTheSecondPass) {
  Prefab prefab{"P", [](GameObject& root) {
                  auto* first = root.AddComponent<Probe>("first");
                  // The expected trace has no first.disable: switching a component off while the
                  // prefab is being built runs no hook.
                  first->SetEnabled(false);
                  auto* second = root.AddComponent<Probe>("second");
                  // Captured by value below, since this local is gone by the time the create pass
                  // calls the lambda.
                  Handle<Probe> h(first);
                  // By now first has had its create but sits out as disabled. Its enable must
                  // appear once, after second.create, and not in the middle of the create pass.
                  second->onCreate = [h](Probe&) { h->SetEnabled(true); };
                }};
  Instantiate(prefab);
  EXPECT_EQ(Take(), (Trace{"first.create", "second.create", "first.enable", "second.enable"}));
}

TEST_F(LifecycleTest, ActivatingAndDeactivatingAParentReachesTheWholeTree) {
  GameObject* parent = GameObject::Create("parent");
  // Switched off before the rest is built, so the probes below are added to objects that are
  // inactive in the hierarchy.
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", parent->transform());
  GameObject* hidden = GameObject::Create("hidden", parent->transform());
  // This object's own flag is off as well, so switching the parent on does not reach its probe,
  // which appears in none of the traces below.
  hidden->SetActive(false);
  child->AddComponent<Probe>("child");
  hidden->AddComponent<Probe>("hidden");
  parent->AddComponent<Probe>("parent");
  EXPECT_TRUE(Take().empty()) << "nothing runs on an inactive object";

  // The creates held back so far run now. The child's probe was added before the parent's, yet the
  // parent comes first, and both creates precede the first enable.
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"parent.create", "child.create", "parent.enable", "child.enable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Trace{"parent.disable", "child.disable"}));
  // The two flags part here: activeSelf keeps the object's own setting, while activeInHierarchy
  // also depends on the parent.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"parent.enable", "child.enable"})) << "creation runs once only";
}

TEST_F(LifecycleTest, DestroyDuringUpdateStopsAtOnceAndRunsOnDestroyAtEndOfFrame) {
  GameObject* victim = GameObject::Create("victim");
  auto* v = victim->AddComponent<Probe>("victim");
  // Taken before the destroy, because a raw pointer such as victim cannot tell that its object is
  // gone, while a handle can be asked.
  Handle<GameObject> hv(victim);
  Handle<Probe> hp(v);
  GameObject* killer = GameObject::Create("killer");
  auto* k = killer->AddComponent<Probe>("killer");
  // Uses up the start hooks, so the next trace shows a plain frame.
  Frames(1);
  Take();
  k->onUpdate = [&](Probe&) {
    Destroy(hv.Get());
    EXPECT_TRUE(hv.IsMissing());
    EXPECT_TRUE(hp.IsMissing());
    // A marker that splits the trace: victim.disable before it ran inside the Destroy call, and
    // victim.destroy after it waited for the end of the frame.
    gTrace->push_back("after-destroy");
  };
  Frames(1);
  // The victim was updated before the killer this frame (creation order); it gets no late update.
  EXPECT_EQ(Take(), (Trace{"victim.update", "killer.update", "victim.disable", "after-destroy", "killer.late", "victim.destroy"}));
  // Left in place, the callback would call Destroy again through a handle that is missing and push
  // its marker a second time.
  k->onUpdate = nullptr;
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"killer.update", "killer.late"}));
  EXPECT_EQ(GameObject::Find("victim"), nullptr);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
  GameObject* g = GameObject::Create("g");
  auto* a = g->AddComponent<Probe>("a");
  g->AddComponent<Probe>("b");
  Frames(1);
  Take();
  Destroy(a);
  EXPECT_EQ(g->GetComponent<Probe>()->tag, "b") << "a destroyed component is skipped at once";
  Frames(1);
  // a.disable comes from the Destroy call itself, before the frame; a.destroy follows b.late
  // because it waits for the end of that frame.
  EXPECT_EQ(Take(), (Trace{"a.disable", "b.update", "b.late", "a.destroy"}));
  EXPECT_EQ(g->components().size(), 2u) << "transform and b";
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdatesStartsNextFrame) {
  GameObject* g = GameObject::Create("g");
  auto* maker = g->AddComponent<Probe>("maker");
  Frames(1);
  Take();
  maker->onUpdate = [](Probe& self) {
    // Clears itself so that one component is added, not one more in each frame.
    self.onUpdate = nullptr;
    self.gameObject()->AddComponent<Probe>("late-comer");
  };
  Frames(1);
  // Create and enable run inside maker's update, but the newcomer gets neither update nor late
  // update in this frame, although both passes were still under way or to come.
  EXPECT_EQ(Take(), (Trace{"maker.update", "late-comer.create", "late-comer.enable", "maker.late"}));
  Frames(1);
  // The start comes ahead of the whole update pass, not just ahead of the newcomer's own update.
  EXPECT_EQ(Take(), (Trace{"late-comer.start", "maker.update", "late-comer.update", "maker.late", "late-comer.late"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnTheFirstFrameItIsLive) {
  GameObject* g = GameObject::Create("g");
  auto* p = g->AddComponent<Probe>("p");
  // The component was enabled when it was added, so this runs its disable. Its start stays pending
  // through the two frames below instead of being dropped.
  p->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(Take(), (Trace{"p.create", "p.enable", "p.disable"}));
  p->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"p.enable", "p.start", "p.update", "p.late"}));
}

TEST_F(LifecycleTest, ABehaviourSwitchedOffAndOnBeforeItsFirstFrameStartsOnce) {
  GameObject* g = GameObject::Create("g");
  auto* p = g->AddComponent<Probe>("p");
  g->AddComponent<Probe>("q");
  // Two round trips before the first frame, one by the component's own flag and one by its
  // object's. If either queued the start again, p.start would show up twice below.
  p->SetEnabled(false);
  p->SetEnabled(true);
  g->SetActive(false);
  g->SetActive(true);
  Take();
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"p.start", "q.start", "p.update", "q.update", "p.late", "q.late"}));
}

TEST_F(LifecycleTest, ABehaviourWaitingOffForManyFramesStartsWhenLiveOrNeverWhenDestroyed) {
  GameObject* g = GameObject::Create("g");
  auto* waits = g->AddComponent<Probe>("waits");
  auto* gone = g->AddComponent<Probe>("gone");
  waits->SetEnabled(false);
  gone->SetEnabled(false);
  Frames(5);
  Take();
  Destroy(gone);
  Frames(3);
  // No second gone.disable, since it was already off. It never started, yet it still gets its
  // destroy because it was created.
  EXPECT_EQ(Take(), (Trace{"gone.destroy"}));
  // After 5 + 3 = 8 frames spent disabled, the pending start still runs, and just once over the
  // next two frames.
  waits->SetEnabled(true);
  Frames(2);
  EXPECT_EQ(Take(), (Trace{"waits.enable", "waits.start", "waits.update", "waits.late", "waits.update", "waits.late"}));
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildrenFirstAtEndOfFrame) {
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Probe>("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Probe>("child");
  Take();
  Destroy(parent);
  // Disable runs at once from the parent down. Destroy, checked after the frame, goes the other
  // way, so the child's OnDestroy runs while its parent has not yet had its own.
  EXPECT_EQ(Take(), (Trace{"parent.disable", "child.disable"}));
  Frames(1);
  EXPECT_EQ(Take(), (Trace{"child.destroy", "parent.destroy"}));
}

TEST_F(LifecycleTest, FindObjectOfTypeSkipsInactiveAndDestroyedAndFollowsSceneOrder) {
  GameObject* a = GameObject::Create("a");
  a->AddComponent<Probe>("a");
  GameObject* b = GameObject::Create("b");
  b->AddComponent<Probe>("b");
  EXPECT_EQ(FindObjectOfType<Probe>()->tag, "a");
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Probe>()->tag, "b");
  Destroy(b);
  // No frame has run since the Destroy, so b is still waiting for the end of the frame and must be
  // skipped already; a is skipped for being inactive.
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
}

TEST_F(LifecycleTest, InstantiatingASceneTemplateCopiesItsTransformAndActiveFlag) {
  Prefab card{"Card", [](GameObject& root) { root.AddComponent<Probe>("card"); }, true};
  GameObject* templ = Instantiate(card);
  templ->SetName("cardTemplate");
  // The template was instantiated active, so its own create and enable have already run. The Take
  // below drops them along with this disable.
  templ->SetActive(false);
  templ->transform()->SetLocalScale({2, 2, 2});
  Take();
  GameObject* copy = Instantiate(templ);
  ASSERT_NE(copy, nullptr);
  // The suffix goes on the template's present name. Without the SetName call that name would come
  // from the prefab, as "Unit(Clone)" does in the test above.
  EXPECT_EQ(copy->name(), "cardTemplate(Clone)");
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->transform()->localScale(), Vec3(2, 2, 2));
  // The copy is inactive like its template, so its component's create is put off until SetActive
  // below.
  EXPECT_TRUE(Take().empty());
  copy->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"card.create", "card.enable"}));

  GameObject* handMade = GameObject::Create("handMade");
  // An object from Create has no prefab to copy from: the call gives null and logs an error, so
  // callers must check the result.
  EXPECT_EQ(Instantiate(handMade), nullptr);
  EXPECT_TRUE(log.Contains("not made from a prefab", LogLevel::Error));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* off = GameObject::Create("off");
  off->SetActive(false);
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Probe>("g");
  Take();
  // Nothing sets g's own flag here; the new parent alone makes it inactive. A null parent puts it
  // back at the top of the scene, and enable runs without a second create.
  g->transform()->SetParent(off->transform());
  EXPECT_EQ(Take(), (Trace{"g.disable"}));
  g->transform()->SetParent(nullptr);
  EXPECT_EQ(Take(), (Trace{"g.enable"}));
}

TEST_F(LifecycleTest, HandlesReadMissingAfterDestroyAndAfterShutdown) {
  GameObject* g = GameObject::Create("g");
  Handle<GameObject> h(g);
  // Only the object is passed to Destroy below, but a handle to its transform must go missing with
  // it.
  Handle<Transform> ht(g->transform());
  EXPECT_EQ(h.Get(), g);
  Destroy(g);
  EXPECT_FALSE(h);
  EXPECT_FALSE(ht);
  GameObject* other = GameObject::Create("other");
  Handle<GameObject> ho(other);
  // Takes the object away without a Destroy call on it, the other way a handle can outlive its
  // target.
  Engine::Shutdown();
  Engine::Init({});
  GameObject::Create("reuses-a-slot");
  EXPECT_FALSE(ho) << "a slot reused by a new object must not revive an old handle";
}

namespace {
// Classes that override the frame hooks privately, or inherit them without overriding.
class PrivateHooks : public Behaviour {
 public:
  explicit PrivateHooks(std::string t) : tag(std::move(t)) {}
  std::string tag;

 private:
  // C++ access rules forbid naming this override from outside the class, while a virtual call
  // through the base still reaches it. Hook detection has to find it all the same.
  void OnFixedUpdate() override { gTrace->push_back(tag + ".fixed"); }
  void OnUpdate() override { gTrace->push_back(tag + ".update"); }
};
struct PublicHooks : Behaviour {
  explicit PublicHooks(std::string t) : tag(std::move(t)) {}
  std::string tag;
  void OnFixedUpdate() override { gTrace->push_back(tag + ".fixed"); }
  void OnUpdate() override { gTrace->push_back(tag + ".update"); }
};
// Declares no hook itself, so its mask must come from what it inherits; the static_assert below
// compares it with its base.
struct InheritsHooks : PublicHooks {
  using PublicHooks::PublicHooks;
};
// Writes a fixed text without a tag, so entries from several objects can be counted but not told
// apart.
struct LateOnly : Behaviour {
  void OnLateUpdate() override { gTrace->push_back("late-only.late"); }
};
struct NoHooks : Behaviour {};
}  // namespace

TEST_F(LifecycleTest, FrameHooksReachPrivateAndInheritedOverridesInCreationOrder) {
  // The masks are worked out at compile time, one bit per hook: kLateUpdateHook is a bit position,
  // hence the shift, and a class without overrides gives 0.
  static_assert(Component::FrameHooksOf<NoHooks>() == 0);
  static_assert(Component::FrameHooksOf<InheritsHooks>() == Component::FrameHooksOf<PublicHooks>());
  static_assert(Component::FrameHooksOf<LateOnly>() == 1u << Component::kLateUpdateHook);
  GameObject* g = GameObject::Create("a");
  g->AddComponent<NoHooks>();
  g->AddComponent<InheritsHooks>("inherited");
  g->AddComponent<LateOnly>();
  g->AddComponent<PrivateHooks>("private");
  Frames(3);
  Trace updates, fixed;
  // Fixed steps are split off because the test does not set how many fall into three frames, and
  // they would shift the positions compared below. Late entries end up in updates.
  for (const std::string& s : Take()) (s.ends_with(".fixed") ? fixed : updates).push_back(s);
  // The first three entries are the first frame. private was added after the LateOnly component
  // but comes before it, because the update pass finishes before the late pass begins.
  EXPECT_EQ(Trace(updates.begin(), updates.begin() + 3),
            (Trace{"inherited.update", "private.update", "late-only.late"}));
  ASSERT_GE(fixed.size(), 2u);  // three frames hold at least one fixed step
  // Each fixed step adds two entries in creation order, so even positions are inherited and odd
  // ones private: position 4, for instance, opens the third step.
  for (size_t i = 0; i < fixed.size(); ++i) EXPECT_EQ(fixed[i], i % 2 == 0 ? "inherited.fixed" : "private.fixed");
}

TEST_F(LifecycleTest, ComponentsDestroyedMidPassLeaveEveryHookListConsistent) {
  std::vector<GameObject*> objects;
  for (int i = 0; i < 6; ++i) {
    objects.push_back(GameObject::Create("o" + std::to_string(i)));
    objects.back()->AddComponent<Probe>("p" + std::to_string(i));
    objects.back()->AddComponent<LateOnly>();
  }
  // p1 destroys p2 and p4's objects during the update pass; they must not update or late-update.
  bool done = false;  // once: the destroyed object is freed at the end of the frame
  // Object 2 goes as a whole, with both of its components. Object 4 loses just its LateOnly, so p4
  // goes on updating.
  objects[1]->GetComponent<Probe>()->onUpdate = [&](Probe&) {
    // exchange returns the old value, false the first time and true from then on. A second pass
    // would use objects[2] after it was freed.
    if (std::exchange(done, true)) return;
    Destroy(objects[2]);
    Destroy(objects[4]->GetComponent<LateOnly>());
  };
  Frames(1);
  Take();
  Frames(1);  // after compaction
  Trace t = Take();
  Trace updates, lates;
  for (const std::string& s : t) (s.ends_with(".update") ? updates : lates).push_back(s);
  EXPECT_EQ(updates, (Trace{"p0.update", "p1.update", "p3.update", "p4.update", "p5.update"}));
  // Six objects had one each; object 2 took one with it and object 4 lost its own, which leaves 4.
  EXPECT_EQ(std::count(lates.begin(), lates.end(), "late-only.late"), 4);
  EXPECT_EQ(std::count(lates.begin(), lates.end(), "p2.late"), 0);
}

namespace {

struct QueuedThenFreed {
  // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, so no spaces here.
  const char* name;
  bool component;    // the queued destroy is of a component, else of an object
  bool clearWorld;   // the tree goes with the world's teardown, else by DestroyImmediate of its root
};
class QueuedDestroyTest : public LifecycleTest, public ::testing::WithParamInterface<QueuedThenFreed> {};

// A child destroyed (or re-made several times) in a frame whose tree is then freed at once, before the
// end of the frame: each OnDestroy runs once and the queue never reaches the freed objects.
TEST_P(QueuedDestroyTest, ATreeFreedAtOnceTakesItsQueuedDestroysWithIt) {
  GameObject* root = GameObject::Create("root");
  GameObject* holder = GameObject::Create("holder", root->transform());
  // Three models, so the queue holds several entries from the same tree when that tree is freed.
  for (int i = 0; i < 3; ++i) {
    GameObject* model = GameObject::Create("model" + std::to_string(i), holder->transform());
    Probe* probe = model->AddComponent<Probe>("m" + std::to_string(i));
    if (GetParam().component)
      Destroy(probe);
    else
      Destroy(model);
  }
  // Drops the create, enable and disable entries; the destroys are counted from here on.
  Take();
  if (GetParam().clearWorld)
    World::Get().Clear();
  else
    World::Get().DestroyImmediate(root);
  // The end of this frame works through the destroy queue. An entry left over for a freed model
  // would be followed here, so the count below spans both the immediate free and this frame.
  Frames(1);
  Trace t = Take();
  for (const char* tag : {"m0.destroy", "m1.destroy", "m2.destroy"}) EXPECT_EQ(std::count(t.begin(), t.end(), tag), 1) << tag;
}

// Both kinds of queued destroy, each with both ways of freeing the tree.
INSTANTIATE_TEST_SUITE_P(Lifecycle, QueuedDestroyTest,
                         ::testing::Values(QueuedThenFreed{"ObjectsThenTheWorldCleared", false, true},
                                           QueuedThenFreed{"ComponentsThenTheWorldCleared", true, true},
                                           QueuedThenFreed{"ObjectsThenTheRootDestroyedAtOnce", false, false},
                                           QueuedThenFreed{"ComponentsThenTheRootDestroyedAtOnce", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
