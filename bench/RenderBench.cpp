// Frame time of the windowed game at 540x960: the home screen and the battle's preparation screen, drawn
// and shown each iteration. Needs a display (xvfb-run on a headless machine). Reports the median and
// 99th percentile frame time and allocations per frame. TIDEMERGE_BENCH_SCREENSHOT=FILE also saves the
// drawn scene as a PNG.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/window/Window.h"
#include "game/content/GameContent.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {
void WindowedFrame(benchmark::State& state, const char* scene) {
  Log::SetConsoleLevel(LogLevel::Error);
  Window window;
  if (!window.Open(540, 960, "Tidemerge bench")) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  window.SetVsync(false);
  EngineOptions o;
  o.headless = false;
  o.seeded = true;
  Engine::Init(o);
  Renderer renderer;
  if (!renderer.Init()) {
    state.SkipWithError(renderer.error().c_str());
    Engine::Shutdown();
    return;
  }
  Engine::RegisterSystem(&renderer);
  content::RegisterGameContent();
  SceneManager::Get().LoadScene(scene);
  for (int i = 0; i < 240; ++i) {  // past the battle's 3 s intro
    window.PumpEvents();
    Engine::StepFrame(1.0 / 60.0);
    window.Present();
  }
  if (const char* shot = std::getenv("TIDEMERGE_BENCH_SCREENSHOT")) {
    Engine::StepFrame(1.0 / 60.0);
    Renderer::SaveScreenshot(shot);
    window.Present();
  }
  std::vector<double> times;
  times.reserve(100000);
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    window.PumpEvents();
    Engine::StepFrame(1.0 / 60.0);
    window.Present();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  double frames = static_cast<double>(times.size());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocs) / std::max(frames, 1.0);
  std::sort(times.begin(), times.end());
  if (!times.empty()) {
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, static_cast<size_t>(frames * 0.99))];
  }
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
  state.counters["draw_calls"] = renderer.stats().drawCalls;
  Engine::Shutdown();
  Engine::UnregisterSystem(&renderer);
  renderer.Shutdown();
  window.Close();
}
void BM_WindowedHomeFrame(benchmark::State& state) { WindowedFrame(state, "Merge"); }
void BM_WindowedBattleFrame(benchmark::State& state) { WindowedFrame(state, "FightingGame"); }
BENCHMARK(BM_WindowedHomeFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_WindowedBattleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);
}  // namespace
