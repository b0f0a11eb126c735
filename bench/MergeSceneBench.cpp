// The home screen: frames of the "Merge" scene with five animal cards and 30 hero cards, idle and with
// a full machine; allocations per frame.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Input.h"
#include "engine/ui/SceneQuery.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
// The order matters: the data folder is emptied before Init so that no profile saved by an earlier
// run is picked up, and the 30 heroes are added before the scene loads so that it opens with them.
void Setup(bool fill) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::EngineOptions o;
  o.seeded = true;
  o.dataDir = (std::filesystem::temp_directory_path() / "tidemerge-merge-bench").string();
  std::filesystem::remove_all(o.dataDir);
  engine::Engine::Init(o);
  content::RegisterGameContent();
  for (int i = 0; i < 30; ++i)
    game::Profile::Instance()->AddHero(game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Squid, game::AnimalType::Whale));
  engine::SceneManager::Get().LoadScene("Merge");
  engine::Engine::RunFrames(5);
  if (fill) {
    // The taps need the loaded scene, since each card's screen point is looked up by name. Three
    // frames follow each tap, so the taps are spread over separate frames.
    for (const char* card : {"animalCard_Crab", "animalCard_Squid", "animalCard_Squid"}) {
      engine::Vec2 p;
      engine::SceneQuery::ScreenPointOf(card, p);
      engine::Input::QueueTap(p);
      engine::Engine::RunFrames(3);
    }
  }
  engine::Engine::RunFrames(120);
}

// The allocation count is read after Setup, so loading, tapping and settling are left out and only
// the stepped frames are averaged.
void Run(benchmark::State& state, bool fill) {
  Setup(fill);
  const uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) engine::Engine::Step();
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  engine::Engine::Shutdown();
}

void BM_MergeSceneIdleFrame(benchmark::State& state) { Run(state, false); }
void BM_MergeSceneFullMachineFrame(benchmark::State& state) { Run(state, true); }
}  // namespace

BENCHMARK(BM_MergeSceneIdleFrame);
BENCHMARK(BM_MergeSceneFullMachineFrame);
