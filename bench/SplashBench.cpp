// The splash scene on a first start: frames of a story page looping its idle (five actors bobbing, the
// other pages faded out) while the home screen waits behind it; allocations per frame.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "game/content/GameContent.h"
#include "game/flow/StoryUI.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
void Setup() {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::EngineOptions o;
  o.seeded = true;
  o.dataDir = (std::filesystem::temp_directory_path() / "tidemerge-splash-bench").string();
  std::filesystem::remove_all(o.dataDir);
  engine::Engine::Init(o);
  content::RegisterGameContent();
  engine::SceneManager::Get().LoadScene(0);
}

void BM_SplashStoryPageFrame(benchmark::State& state) {
  Setup();
  // The first page's animation plays, then its idle loops until the player taps.
  for (int i = 0; i < 600 && !engine::FindObjectOfType<game::StoryUI>(); ++i) engine::Engine::Step();
  engine::Engine::RunFrames(300);
  const uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) engine::Engine::Step();
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["story"] = engine::FindObjectOfType<game::StoryUI>() ? 1 : 0;
  engine::Engine::Shutdown();
}
BENCHMARK(BM_SplashStoryPageFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
