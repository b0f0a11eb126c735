// Frame overhead of the engine core: many live components, routine resumption, allocations per frame.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
// The two hooks do next to no work, so the time measured is mostly the engine's cost of calling
// them.
struct Spinner : Behaviour {
  float angle = 0;
  void OnUpdate() override { angle += 0.5f; }
  void OnLateUpdate() override { angle *= 0.999f; }
};

// The routine never finishes: it suspends until the next frame each time round, which gives one
// resumption per waiter per frame.
struct Waiter : Behaviour {
  int resumed = 0;
  void OnStart() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) {
      ++resumed;
      co_await Wait::NextFrame();
    }
  }
};

void InitEngine() {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
}

// One frame with N live behaviours, each with an update and a late update: 2 hooks per component.
void BM_FrameWithComponents(benchmark::State& state) {
  InitEngine();
  const int n = static_cast<int>(state.range(0));
  // Ten components go on each object, so 10,000 makes 1,000 objects. Keep n a multiple of ten: 25
  // would create only 20 components while the counter below still divides by 25.
  for (int i = 0; i < n / 10; ++i) {
    GameObject* g = GameObject::Create("unit");
    for (int j = 0; j < 10; ++j) g->AddComponent<Spinner>();
  }
  // These frames run before the count is read, which keeps first-frame work out of the allocations
  // reported.
  Engine::RunFrames(3);
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) Engine::Step();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  // Inverting the rate gives time per hook: 10,000 components make 20,000 calls a frame, so a 200
  // microsecond frame reads as 10 ns.
  state.counters["ns_per_hook"] = benchmark::Counter(static_cast<double>(state.iterations()) * n * 2,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Shutdown();
}
BENCHMARK(BM_FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One frame in which N routines each resume once.
void BM_RoutineResumption(benchmark::State& state) {
  InitEngine();
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::Create("w")->AddComponent<Waiter>();
  // The waiters start their routines in these frames, so the loop below measures resuming them and
  // not creating them.
  Engine::RunFrames(3);
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) Engine::Step();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Shutdown();
}
BENCHMARK(BM_RoutineResumption)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and destroying a small object tree every frame (bullets, popups).
void BM_SpawnAndDestroy(benchmark::State& state) {
  InitEngine();
  for (auto _ : state) {
    GameObject* g = GameObject::Create("bullet");
    g->AddComponent<Spinner>();
    GameObject::Create("trail", g->transform());
    Destroy(g);
    // The step is inside the timed loop, so the result covers a whole engine frame as well as the
    // creation and destruction.
    Engine::Step();
  }
  Engine::Shutdown();
}
BENCHMARK(BM_SpawnAndDestroy)->Unit(benchmark::kMicrosecond);
}  // namespace
