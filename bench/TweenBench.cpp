// Cost of advancing running tweens, and allocations per frame in steady state.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {
void InitEngine() {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
}

// A mix like the game's screens: moves, jumps, rotations, scales, shakes, fades, a field of view and
// setter tweens with an update callback, all looping forever so none ends during the measurement.
void StartMixedTweens(int n, float& sink) {
  for (int i = 0; i < n; ++i) {
    GameObject* g = GameObject::Create("tweened");
    Transform* t = g->transform();
    TweenHandle h;
    switch (i % 8) {
      case 0: h = Tween::LocalMove(t, {1, 2, 3}, 1.0f); break;
      case 1: h = Tween::LocalJump(t, {0, 0, 4}, 8.0f, 1, 0.5f).SetEase(Ease::Flash); break;
      case 2: h = Tween::LocalRotate(t, {0, 2160, 0}, 2.0f, RotateMode::FastBeyond360).SetEase(Ease::InOutSine); break;
      case 3: h = Tween::Scale(t, 1.2f, 0.3f).SetEase(Ease::OutBack); break;
      case 4: h = Tween::ShakePosition(t, 1.2f, 0.5f, 6, 90, false, true); break;
      case 5: h = Tween::Fade(g->AddComponent<CanvasGroup>(), 0.0f, 0.2f); break;
      case 6: h = Tween::FieldOfView(g->AddComponent<Camera>(), 40.0f, 0.5f).SetUpdate(true); break;
      default:
        h = Tween::To([&sink] { return sink; }, [&sink](float v) { sink = v; }, 10.0f, 1.0f)
                .SetTarget(g)
                .OnUpdate([&sink] { sink += 1e-6f; });
        break;
    }
    h.SetLoops(-1, LoopType::Yoyo);
  }
}

// One frame with N running tweens. ns_per_tween includes the frame's own fixed cost (see BM_FrameWithoutTweens).
void BM_TweenUpdate(benchmark::State& state) {
  InitEngine();
  const int n = static_cast<int>(state.range(0));
  float sink = 0;
  StartMixedTweens(n, sink);
  Engine::RunFrames(3);
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) Engine::Step();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["running"] = Tween::ActiveCount();
  benchmark::DoNotOptimize(sink);
  Engine::Shutdown();
}
BENCHMARK(BM_TweenUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same objects and components with no tweens: the frame cost that BM_TweenUpdate's figure includes.
void BM_FrameWithoutTweens(benchmark::State& state) {
  InitEngine();
  const int n = static_cast<int>(state.range(0));
  float sink = 0;
  StartMixedTweens(n, sink);
  Tween::KillAll();
  Engine::RunFrames(3);
  for (auto _ : state) Engine::Step();
  Engine::Shutdown();
}
BENCHMARK(BM_FrameWithoutTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Short tweens started and ended every frame (popups, coins): pool slots are reused.
void BM_TweenChurn(benchmark::State& state) {
  InitEngine();
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> targets;
  for (int i = 0; i < n; ++i) targets.push_back(GameObject::Create("t")->transform());
  int completes = 0;
  Engine::RunFrames(3);
  auto frame = [&] {
    for (Transform* t : targets) Tween::Scale(t, 1.1f, 0.0f).OnComplete([&completes] { ++completes; });
    Engine::Step();
  };
  frame();
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(completes);
  Engine::Shutdown();
}
BENCHMARK(BM_TweenChurn)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
