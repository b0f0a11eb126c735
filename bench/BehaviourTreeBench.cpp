// Behaviour trees at battle scale: 1,000 units each ticking a unit-shaped tree (death, victory and freeze
// guards with lower-priority aborts, then fighting while playing), with allocations per steady-state frame.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ai/BehaviorTree.h"
#include "engine/ai/TreeBuilder.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {
struct UnitState {
  bool dead = false, won = false, frozen = false, playing = true, inReach = false;
  int blows = 0;
};

struct Watch : Conditional {
  explicit Watch(bool UnitState::*flag_) : flag(flag_) {}
  TaskStatus OnUpdate() override { return Context<UnitState>()->*flag ? TaskStatus::Success : TaskStatus::Failure; }
  bool UnitState::*flag;
};

// Runs for `seconds` of game time, then succeeds.
struct Timed : Task {
  explicit Timed(float seconds_) : seconds(seconds_) {}
  void OnStart() override { time = 0; }
  TaskStatus OnUpdate() override {
    time += Time::deltaTime();
    return time > seconds ? TaskStatus::Success : TaskStatus::Running;
  }
  float seconds, time = 0;
};

struct Strike : Timed {
  Strike() : Timed(0.5f) {}
  void OnEnd() override { ++Context<UnitState>()->blows; }
};

// Walks for a while, then finds itself in reach (and out again after a few blows).
struct Approach : Timed {
  Approach() : Timed(0.3f) {}
  void OnEnd() override { Context<UnitState>()->inReach = true; }
};

std::unique_ptr<Task> UnitTree() {
  return TreeBuilder()
      .Selector()
      .Sequence(Abort::LowerPriority).Condition<Watch>(&UnitState::dead).Action<Timed>(1e9f).End()
      .Sequence(Abort::LowerPriority).Condition<Watch>(&UnitState::won).Action<Timed>(1e9f).End()
      .Sequence(Abort::LowerPriority).Condition<Watch>(&UnitState::frozen).Action<Timed>(3.0f).End()
      .Sequence(Abort::Self).Condition<Watch>(&UnitState::playing)
          .Selector()
              .Sequence(Abort::LowerPriority).Condition<Watch>(&UnitState::inReach).Action<Strike>().Action<Timed>(0.2f).End()
              .Action<Approach>()
          .End()
      .End()
      .Action<Timed>(1.0f)
      .End()
      .Build();
}

void BM_BehaviourTreesTicked(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
  const int n = static_cast<int>(state.range(0));
  std::vector<UnitState> units(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto* tree = GameObject::Create("unit")->AddComponent<BehaviorTree>();
    tree->SetContext(&units[static_cast<size_t>(i)]);
    tree->SetTree(UnitTree());
  }
  Engine::RunFrames(120);  // every branch has been entered by now
  const uint64_t allocs = bench::AllocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    // Every so often a unit is frozen, and the freeze guard cuts into its fight.
    if (frames % 60 == 0)
      for (size_t i = static_cast<size_t>(frames / 60) % 7; i < units.size(); i += 7) units[i].frozen = !units[i].frozen;
    for (auto& u : units)
      if (u.blows % 3 == 2) u.inReach = false;
    Engine::Step();
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["ns_per_tree_tick"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Shutdown();
}
BENCHMARK(BM_BehaviourTreesTicked)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
