// Setting up a battle as `tidemerge battle` does: the battle scene built for a player with n heroes, and
// its first frame (the navigation bake, the units placed). Meshes and data tables are made once a
// process, so after the first pass this is the scene's own cost: objects, components, activation.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/data/UserData.h"
#include "game/merge/HeroCreator.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using engine::Engine;

void PrepareProfile(int heroes, int level) {
  engine::EngineOptions o;
  o.headless = true;
  o.seeded = true;
  o.seed = 7;
  o.dataDir = "/tmp/tidemerge-scene-bench";
  o.storeDiskSync = false;
  o.scratchData = true;
  std::filesystem::remove_all(o.dataDir);
  Engine::Init(o);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  content::RegisterGameContent();
  game::Profile* profile = game::Profile::Instance();
  for (int i = 0; i < heroes; ++i) {
    auto t = static_cast<game::AnimalType>(i % 5);
    profile->AddHero(game::HeroCreator::CreateHeroData(t, t, t));
  }
  profile->UserData().Level = level;
  profile->RequestSave();
}

// range(0) heroes at level range(1).
void BM_LoadBattleScene(benchmark::State& state) {
  uint64_t allocs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PrepareProfile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    state.ResumeTiming();
    uint64_t before = bench::AllocationCount();
    engine::SceneManager::Get().LoadScene("FightingGame");
    Engine::Step();
    allocs += bench::AllocationCount() - before;
    state.PauseTiming();
    Engine::Shutdown();
    state.ResumeTiming();
  }
  state.counters["allocs"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LoadBattleScene)->Args({1, 1})->Args({6, 8})->Unit(benchmark::kMillisecond);

}  // namespace
