// Serialising the player's record and storing it, as the profile does once a frame at most.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {
// Times saving a roster of range(0) heroes in two ways: through the live profile into PlayerPrefs,
// and through ToSavedText alone on a local record, which leaves the store out of the figure. Both
// start an engine on a temporary folder, fill the roster before the timed loop and shut the engine
// down afterwards.
void BM_ProfileWrite(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  auto dir = std::filesystem::temp_directory_path() / "tidemerge-bench-profile";
  std::filesystem::remove_all(dir);
  engine::EngineOptions o;
  o.seeded = true;
  o.dataDir = dir.string();
  engine::Engine::Init(o);
  game::Profile* p = game::Profile::Instance();
  for (int i = 0; i < state.range(0); ++i) {
    // The index is read as base-5 digits, lowest first: i = 38 gives a = 3, b = 2, c = 1. The
    // trios repeat after 125, so 1000 heroes hold each one eight times.
    auto a = static_cast<game::AnimalType>(i % 5), b = static_cast<game::AnimalType>((i / 5) % 5),
         c = static_cast<game::AnimalType>((i / 25) % 5);
    p->UserData().heros.push_back(game::HeroCreator::CreateHeroData(a, b, c));
  }
  size_t bytes = 0;
  for (auto _ : state) {
    p->Write();
    // This read-back sits inside the timed loop, so its cost counts in each iteration beside that
    // of Write.
    bytes = engine::PlayerPrefs::GetString(game::Profile::saveKey).size();
  }
  state.counters["record_bytes"] = static_cast<double>(bytes);
  engine::Engine::Shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProfileWrite)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ProfileSerialiseOnly(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::EngineOptions o;
  o.seeded = true;
  o.dataDir = (std::filesystem::temp_directory_path() / "tidemerge-bench-profile2").string();
  engine::Engine::Init(o);
  game::UserData d;
  for (int i = 0; i < state.range(0); ++i) d.heros.push_back(game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Shark, game::AnimalType::Whale));
  for (auto _ : state) benchmark::DoNotOptimize(game::ToSavedText(d));
  engine::Engine::Shutdown();
}
BENCHMARK(BM_ProfileSerialiseOnly)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
