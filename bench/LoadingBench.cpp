// The loading overlay: a home-screen frame with the overlay up (bubbles, dots, bar) against one without,
// with allocations per frame; and a whole transition, from the tap to OnLoadDone, battle to home.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/flow/BettwenLoading.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
void Setup(const char* scene) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::EngineOptions o;
  o.seeded = true;
  o.dataDir = (std::filesystem::temp_directory_path() / "tidemerge-loading-bench").string();
  std::filesystem::remove_all(o.dataDir);
  engine::Engine::Init(o);
  content::RegisterGameContent();
  engine::SceneManager::Get().LoadScene(scene);
  engine::Engine::RunFrames(120);
}

void BM_HomeFrameUnderTheOverlay(benchmark::State& state) {
  Setup("Merge");
  // Shown without a transition: it stays up, animating, for as long as the benchmark runs.
  if (state.range(0)) game::BettwenLoading::Instance()->group->SetActive(true);
  engine::Engine::RunFrames(60);
  const uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) engine::Engine::Step();
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  engine::Engine::Shutdown();
}

void BM_TransitionFromTheBattleHome(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Setup("FightingGame");
    state.ResumeTiming();
    bool done = false;
    game::BettwenLoading::OnLoadDone.Add(&done, [&done] { done = true; });
    game::BettwenLoading::Instance()->Load("Merge");
    int frames = 0;
    while (!done && frames < 600) {
      engine::Engine::Step();
      ++frames;
    }
    game::BettwenLoading::OnLoadDone.Remove(&done);
    state.counters["frames"] = frames;
    state.PauseTiming();
    engine::Engine::Shutdown();
    state.ResumeTiming();
  }
}
}  // namespace

BENCHMARK(BM_HomeFrameUnderTheOverlay)->Arg(0)->Arg(1)->ArgName("overlay");
BENCHMARK(BM_TransitionFromTheBattleHome)->Unit(benchmark::kMillisecond)->Iterations(5);
