// The behaviour-tree runtime: task steps, composites and decorators, conditional aborts (self and lower
// priority), the tree component ticking every frame, stopped from inside a task, and the builder's errors.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/ai/TreeBuilder.h"

#include <string>
#include <vector>

using namespace engine;

namespace {
using Trace = std::vector<std::string>;

// Records its steps into a trace; answers `result` after `runTicks` updates of Running.
struct Probe : Task {
  // With the defaults a probe succeeds on its first update. The trace is only pointed to, so it
  // has to live for as long as the task can still take a step.
  Probe(Trace* trace_, std::string name_, TaskStatus result_ = TaskStatus::Success, int runTicks_ = 0)
      : trace(trace_), name(std::move(name_)), result(result_), runTicks(runTicks_) {}
  void OnAwake() override { trace->push_back(name + ".awake"); }
  void OnStart() override {
    trace->push_back(name + ".start");
    // Starts the count afresh on each run, so a probe started again by a repeater or a restarted
    // tree takes its full number of updates.
    ticks = 0;
  }
  TaskStatus OnUpdate() override {
    trace->push_back(name + ".update");
    // The count is compared before it is raised: with runTicks = 2 the updates answer Running,
    // Running and then the result, three in all.
    return ticks++ < runTicks ? TaskStatus::Running : result;
  }
  void OnEnd() override { trace->push_back(name + ".end"); }
  Trace* trace;
  std::string name;
  TaskStatus result;
  int runTicks;
  int ticks = 0;
};

// A task with no steps of its own: it succeeds on its first update.
struct Plain : Task {};

// Answers whatever the flag it watches says.
struct Flag : Conditional {
  // Keeps the address of the test's bool and reads it on each update, so a test can turn the
  // condition between frames just by setting its variable.
  Flag(Trace* trace_, std::string name_, const bool* flag_) : trace(trace_), name(std::move(name_)), flag(flag_) {}
  void OnStart() override { trace->push_back(name + ".start"); }
  TaskStatus OnUpdate() override {
    // Marks a check as "name?", which lets the traces tell a re-check, with no start before it,
    // from a regular run of the condition.
    trace->push_back(name + "?");
    return *flag ? TaskStatus::Success : TaskStatus::Failure;
  }
  Trace* trace;
  std::string name;
  const bool* flag;
};

// Stops the tree it runs in when it starts.
struct Die : Task {
  explicit Die(Trace* trace_) : trace(trace_) {}
  void OnStart() override {
    trace->push_back("die.start");
    // Stops the tree in the middle of its own tick. The expected traces go from die.start straight
    // to die.end, so the update below must not follow.
    DisableTree();
  }
  TaskStatus OnUpdate() override {
    // Recorded only so that an update after the stop would show up as an extra step in the
    // compared traces.
    trace->push_back("die.update");
    return TaskStatus::Success;
  }
  void OnEnd() override { trace->push_back("die.end"); }
  Trace* trace;
};

// Matches the whole step text, so "a.start" does not also find a step of another task whose name
// ends in a.
bool Has(const Trace& t, const std::string& step) {
  for (auto& s : t)
    if (s == step) return true;
  return false;
}
int CountOf(const Trace& t, const std::string& step) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (auto& s : t) n += s == step;
  return n;
}
// Puts the steps into one string with single spaces, so a test can check order, repeats and
// unwanted extra steps in one comparison, and a failure prints the whole run.
std::string Join(const Trace& t) {
  std::string out;
  for (auto& s : t) out += (out.empty() ? "" : " ") + s;
  return out;
}
}  // namespace

class BehaviorTreeTest : public testsupport::EngineTest {
 protected:
  // Gives the root over to a new component on a new object. The returned pointer is not the
  // caller's to delete, and it is of no use once the object is destroyed. A null root is accepted;
  // the malformed-tree test relies on that.
  BehaviorTree* NewTree(std::unique_ptr<Task> root) {
    auto* tree = GameObject::Create("unit")->AddComponent<BehaviorTree>();
    tree->SetTree(std::move(root));
    return tree;
  }
  Trace trace;
};

TEST_F(BehaviorTreeTest, StepsRunInOrderAndAPlainTaskSucceedsOnItsFirstUpdate) {
  BehaviorTree* tree = NewTree(TreeBuilder()
                                   .Sequence()
                                   .Action<Plain>()
                                   .Action<Probe>(&trace, "walk", TaskStatus::Success, 2)
                                   .End()
                                   .Build());
  // Lets the tree rest on its result. Otherwise it would begin again from the root and add steps
  // and ticks to those compared below.
  tree->restartWhenComplete = false;
  Frames(1);
  // Plain finishes and walk starts within the same tick: a sequence goes straight on to the next
  // child after a success and does not wait a frame.
  EXPECT_EQ(Join(trace), "walk.awake walk.start walk.update");
  Frames(5);
  // Two Running updates and then the success make three ticks. The other three of the six frames
  // add nothing.
  EXPECT_EQ(Join(trace), "walk.awake walk.start walk.update walk.update walk.update walk.end");
  EXPECT_EQ(tree->status(), TaskStatus::Success);
  EXPECT_EQ(tree->ticks(), 3);  // it rests once the root has finished
}

TEST_F(BehaviorTreeTest, CompositesAndDecoratorsAnswerAsTheirChildrenDictate) {
  using S = TaskStatus;
  // make is a plain function pointer, so its lambdas cannot capture anything and are handed the
  // trace as an argument. An empty notRun means that the row has no child to check for.
  struct Case {
    const char* name;
    std::unique_ptr<Task> (*make)(Trace*);
    S expected;
    const char* notRun;  // a child that must not have started
  };
  // The rows leave out End and let Build close the open nodes.
  const Case cases[] = {
      {"sequence stops at a failure",
       [](Trace* t) { return TreeBuilder().Sequence().Action<Probe>(t, "a").Action<Probe>(t, "b", S::Failure).Action<Probe>(t, "c").Build(); },
       S::Failure, "c.start"},
      {"sequence of successes",
       [](Trace* t) { return TreeBuilder().Sequence().Action<Probe>(t, "a").Action<Probe>(t, "b").Build(); }, S::Success, ""},
      {"selector stops at a success",
       [](Trace* t) { return TreeBuilder().Selector().Action<Probe>(t, "a", S::Failure).Action<Probe>(t, "b").Action<Probe>(t, "c").Build(); },
       S::Success, "c.start"},
      {"selector of failures",
       [](Trace* t) { return TreeBuilder().Selector().Action<Probe>(t, "a", S::Failure).Action<Probe>(t, "b", S::Failure).Build(); },
       S::Failure, ""},
      {"inverter", [](Trace* t) { return TreeBuilder().Inverter().Action<Probe>(t, "a").Build(); }, S::Failure, ""},
      {"parallel waits for all",
       [](Trace* t) { return TreeBuilder().Parallel().Action<Probe>(t, "a", S::Success, 3).Action<Probe>(t, "b").Build(); },
       S::Success, ""},
      {"repeater runs its child three times",
       [](Trace* t) { return TreeBuilder().Repeater(3).Action<Probe>(t, "a").Build(); }, S::Success, ""},
      {"repeater ending on failure",
       [](Trace* t) { return TreeBuilder().Repeater(5, true).Action<Probe>(t, "a", S::Failure).Build(); }, S::Failure, ""},
  };
  for (const Case& c : cases) {
    Trace t;
    BehaviorTree* tree = NewTree(c.make(&t));
    // Also keeps the finished tree away from t: the tree stays in the world when this iteration
    // and its trace are gone, and a restart would write to it again.
    tree->restartWhenComplete = false;
    // Enough for the slowest row, the parallel one, whose child a answers Running three times and
    // succeeds on its fourth update.
    Frames(10);
    EXPECT_EQ(tree->status(), c.expected) << c.name << ": " << Join(t);
    // Tests the first character, so rows with an empty string skip the check.
    if (*c.notRun) {
      EXPECT_FALSE(Has(t, c.notRun)) << c.name;
    }
    // Holds for each outcome, success or failure, and for repeats: a run that was started is also
    // ended.
    EXPECT_EQ(CountOf(t, "a.start"), CountOf(t, "a.end")) << c.name;
  }
  Trace t;
  NewTree(TreeBuilder().Repeater(3).Action<Probe>(&t, "a").Build())->restartWhenComplete = false;
  Frames(10);
  EXPECT_EQ(CountOf(t, "a.start"), 3);  // one run per tick, then done
}

TEST_F(BehaviorTreeTest, ParallelFailureInterruptsTheOthers) {
  BehaviorTree* tree = NewTree(TreeBuilder()
                                   .Parallel()
                                   .Action<Probe>(&trace, "walk", TaskStatus::Success, 100)
                                   .Action<Probe>(&trace, "look", TaskStatus::Failure, 2)
                                   .End()
                                   .Build());
  tree->restartWhenComplete = false;
  // look answers Running twice and fails on its third update, while walk would need 101. The
  // failure therefore decides the result at once, and the unfinished walk still gets its end step.
  Frames(5);
  EXPECT_EQ(tree->status(), TaskStatus::Failure);
  EXPECT_EQ(CountOf(trace, "walk.end"), 1);
  EXPECT_EQ(CountOf(trace, "look.end"), 1);
}

TEST_F(BehaviorTreeTest, RepeatForeverNeverFinishesAndSpinsOncePerTick) {
  BehaviorTree* tree = NewTree(TreeBuilder().RepeatForever().Action<Probe>(&trace, "a").Build());
  Frames(20);
  EXPECT_EQ(tree->status(), TaskStatus::Running);
  // The child succeeds at once each time. The repeater must give the tick back after one run, or
  // an instant child would keep it looping within a single frame.
  EXPECT_EQ(CountOf(trace, "a.start"), 20);
}

// The death guard, higher in priority, cuts off a running attack and runs the attack's end step.
TEST_F(BehaviorTreeTest, DeathConditionAbortsARunningAttackAndEndsIt) {
  bool dead = false;
  BehaviorTree* tree = NewTree(TreeBuilder()
                                   .Selector()
                                   .Sequence(Abort::LowerPriority).Condition<Flag>(&trace, "dead", &dead).Action<Die>(&trace).End()
                                   .Action<Probe>(&trace, "attack", TaskStatus::Success, 1000)
                                   .End()
                                   .Build());
  // In the first tick the guard fails, so the selector moves on to the attack, which then stays
  // running while the guard is checked again each tick.
  Frames(5);
  EXPECT_TRUE(Has(trace, "attack.start"));
  EXPECT_FALSE(Has(trace, "attack.end"));
  EXPECT_EQ(CountOf(trace, "dead.start"), 1);  // re-checks run only the update step

  trace.clear();
  dead = true;
  Frames(1);
  // The first "dead?" is the re-check that sees the change. The attack is ended before the guarded
  // branch is entered, and that branch then runs from its beginning, so the condition is started
  // and asked a second time.
  EXPECT_EQ(Join(trace), "dead? attack.end dead.start dead? die.start die.end");
  EXPECT_FALSE(tree->enabled());
  trace.clear();
  Frames(10);
  EXPECT_TRUE(trace.empty()) << Join(trace);
}

TEST_F(BehaviorTreeTest, SelfAbortStopsItsOwnActionWhenTheGuardTurns) {
  bool playing = true;
  bool frozen = false;
  NewTree(TreeBuilder()
              .Selector()
              .Sequence(Abort::Both).Condition<Flag>(&trace, "frozen", &frozen).Action<Probe>(&trace, "freeze", TaskStatus::Success, 1000).End()
              .Sequence(Abort::Self).Condition<Flag>(&trace, "playing", &playing).Action<Probe>(&trace, "fight", TaskStatus::Success, 1000).End()
              .Action<Probe>(&trace, "idle", TaskStatus::Success, 1000)
              .End()
              .Build());
  // frozen is false and playing is true, so the first branch fails and fight runs; idle is not
  // reached.
  Frames(3);
  EXPECT_TRUE(Has(trace, "fight.start"));
  playing = false;  // the fighting guard turns: fight ends, the selector moves on to idle
  Frames(1);
  EXPECT_EQ(CountOf(trace, "fight.end"), 1);
  EXPECT_TRUE(Has(trace, "idle.start"));
  playing = true;  // the fight branch has no lower-priority abort: idle goes on
  Frames(3);
  EXPECT_FALSE(Has(trace, "idle.end"));
  frozen = true;  // but the freeze branch cuts in
  Frames(1);
  EXPECT_EQ(CountOf(trace, "idle.end"), 1);
  EXPECT_EQ(CountOf(trace, "freeze.start"), 1);
  frozen = false;  // and, guarding itself too, lets go as soon as its flag clears
  Frames(1);
  EXPECT_EQ(CountOf(trace, "freeze.end"), 1);
  // Once freeze lets go, the selector tries its branches again. playing has been true since before
  // the freeze, so fight starts a second time and idle does not.
  EXPECT_EQ(CountOf(trace, "fight.start"), 2);
}

// Guards need not come first: one further down watches only the children after it, and each tick
// re-checks it once, without running the children before it again.
TEST_F(BehaviorTreeTest, AGuardFurtherDownAbortsOnlyTheChildrenAfterIt) {
  bool open = false;
  NewTree(TreeBuilder()
              .Selector()
              .Action<Probe>(&trace, "first", TaskStatus::Failure)
              .Sequence(Abort::LowerPriority).Condition<Flag>(&trace, "open", &open).Action<Probe>(&trace, "enter", TaskStatus::Success, 1000).End()
              .Action<Probe>(&trace, "wait", TaskStatus::Success, 1000)
              .End()
              .Build());
  // Gets past waking and the first descent, so that the trace below holds only the steady ticks.
  Frames(2);
  trace.clear();
  Frames(3);
  // first is missing here: the re-check asks the guard alone and does not run the failed child
  // before it again.
  EXPECT_EQ(Join(trace), "open? wait.update open? wait.update open? wait.update");
  trace.clear();
  open = true;
  Frames(1);
  // After the re-check ends wait, the branch is entered in the normal way, with a start and a
  // second check of its condition, and enter gets its first update in the same tick.
  EXPECT_EQ(Join(trace), "open? wait.end open.start open? enter.start enter.update");
  trace.clear();
  Frames(1);  // the branch it entered runs on; nothing guards it from the child before it
  // No "open?" any more: LowerPriority watches only while a later sibling runs, not while the
  // guard's own branch does. That would take Self or Both.
  EXPECT_EQ(Join(trace), "enter.update");
}

TEST_F(BehaviorTreeTest, ASelfGuardAfterAnotherChildRewindsToItselfNotToTheStart) {
  bool ready = true;
  BehaviorTree* tree = NewTree(TreeBuilder()
                                   .Sequence(Abort::Self)
                                   .Action<Probe>(&trace, "prepare")
                                   .Condition<Flag>(&trace, "ready", &ready)
                                   .Action<Probe>(&trace, "work", TaskStatus::Success, 1000)
                                   .End()
                                   .Build());
  // Keeps the Failure checked at the end readable as the tree's final status.
  tree->restartWhenComplete = false;
  Frames(2);
  trace.clear();
  Frames(2);
  EXPECT_EQ(Join(trace), "ready? work.update ready? work.update");
  trace.clear();
  ready = false;
  Frames(1);
  // The re-check fails, work is ended, and the sequence goes back to the guard, which runs again
  // and fails the sequence. A rewind to the start would show prepare.start here.
  EXPECT_EQ(Join(trace), "ready? work.end ready.start ready?");
  EXPECT_EQ(tree->status(), TaskStatus::Failure);
}

// A task can stop its tree from inside a tick; the running tasks end, nothing else runs; re-enabled,
// the tree starts again from the root without waking its tasks a second time.
TEST_F(BehaviorTreeTest, TreeDisabledFromInsideATaskEndsCleanlyAndRestarts) {
  BehaviorTree* tree = NewTree(TreeBuilder()
                                   .Sequence()
                                   .Action<Probe>(&trace, "walk")
                                   .Action<Die>(&trace)
                                   .Action<Probe>(&trace, "after")
                                   .End()
                                   .Build());
  Frames(1);
  // All tasks wake before the first one starts, even after, which is never reached. Die records no
  // waking because it does not override that step.
  EXPECT_EQ(Join(trace), "walk.awake after.awake walk.start walk.update walk.end die.start die.end");
  EXPECT_FALSE(tree->enabled());
  EXPECT_FALSE(tree->root()->IsRunning());
  Frames(3);
  // Three more frames have passed, but a disabled tree does not tick, so the count stays at the
  // one tick that stopped it.
  EXPECT_EQ(tree->ticks(), 1);

  trace.clear();
  tree->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(Join(trace), "walk.start walk.update walk.end die.start die.end");
}

TEST_F(BehaviorTreeTest, DisablingOrDestroyingTheTreeEndsItsRunningTasks) {
  BehaviorTree* tree = NewTree(TreeBuilder().Sequence().Action<Probe>(&trace, "walk", TaskStatus::Success, 1000).Build());
  Frames(2);
  // No frame is run before the check, so walk has to be ended inside this call and not at the next
  // tick. Destroy below is held to the same.
  tree->SetEnabled(false);
  EXPECT_EQ(CountOf(trace, "walk.end"), 1);
  tree->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(CountOf(trace, "walk.start"), 2);
  Destroy(tree->gameObject());
  EXPECT_EQ(CountOf(trace, "walk.end"), 2);
  // Steps the engine with the tree's object destroyed; nothing is checked beyond getting through
  // these frames.
  Frames(2);
}

// Shared data for the tree's tasks. The tree is given only its address, so the object must exist
// for as long as tasks use it.
struct Blackboard {
  int seen = 0;
};
struct Reader : Task {
  // Looks up the object and context once and keeps the pointers, so a context set after the first
  // tick would not reach this task.
  void OnAwake() override {
    object = gameObject();
    board = Context<Blackboard>();
  }
  TaskStatus OnUpdate() override {
    ++board->seen;
    // Never finishes, so the tree stays in this task and seen goes up by one with each frame.
    return TaskStatus::Running;
  }
  GameObject* object = nullptr;
  Blackboard* board = nullptr;
};

TEST_F(BehaviorTreeTest, TasksSeeTheTreesObjectAndContextAndTickEveryFrame) {
  Blackboard board;
  auto* unit = GameObject::Create("unit");
  auto* tree = unit->AddComponent<BehaviorTree>();
  tree->SetTree(TreeBuilder().Action<Reader>().Build());
  tree->SetContext(&board);  // set after the tree: tasks wake at the first tick
  Frames(7);
  auto* reader = tree->FindTask<Reader>();
  // An ASSERT because the checks after it read through the pointer.
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->object, unit);
  EXPECT_EQ(reader->Owner(), tree);
  EXPECT_EQ(board.seen, 7);
}

TEST_F(BehaviorTreeTest, ReplacingTheTreeFromInsideATickWaitsForTheTickToUnwind) {
  struct Swap : Task {
    Swap(Trace* t_) : t(t_) {}
    TaskStatus OnUpdate() override {
      // Replaces the tree that this very task belongs to. The old task has to stay alive until
      // OnUpdate returns, since the next line still reads its member t.
      Owner()->SetTree(TreeBuilder().Action<Probe>(t, "next", TaskStatus::Success, 1000).Build());
      t->push_back("swap.after");
      return TaskStatus::Running;
    }
    void OnEnd() override { t->push_back("swap.end"); }
    Trace* t;
  };
  NewTree(TreeBuilder().Action<Swap>(&trace).Build());
  Frames(2);
  // The old task gets its end step before the new one wakes. Two frames show only one next.update,
  // so the new tree takes its first tick in the second frame.
  EXPECT_EQ(Join(trace), "swap.after swap.end next.awake next.start next.update");
}

TEST_F(BehaviorTreeTest, MalformedTreesAreReportedAndNotBuilt) {
  struct Case {
    const char* name;
    std::unique_ptr<Task> (*make)();
    const char* message;
  };
  // Each message is a part of the error text expected in the log. The log is not cleared between
  // rows, so the parts must differ for each to vouch for its own row.
  const Case cases[] = {
      {"stray End", [] { return TreeBuilder().Action<Plain>().End().Build(); }, "nothing open"},
      {"two roots", [] { return TreeBuilder().Action<Plain>().Action<Plain>().Build(); }, "second root"},
      {"crowded decorator", [] { return TreeBuilder().Inverter().Action<Plain>().Action<Plain>().End().Build(); }, "one child"},
      {"empty decorator", [] { return TreeBuilder().Selector().Inverter().End().End().Build(); }, "without a child"},
      {"nothing", [] { return TreeBuilder().Build(); }, "no nodes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.make(), nullptr) << c.name;
    EXPECT_TRUE(log.Contains(c.message, LogLevel::Error)) << c.name;
  }
  BehaviorTree* tree = NewTree(nullptr);
  Frames(2);  // a tree without nodes simply does nothing
  EXPECT_EQ(tree->ticks(), 0);
  // Nodes left open are closed by Build.
  EXPECT_NE(TreeBuilder().Selector().Sequence().Action<Plain>().Build(), nullptr);
}
