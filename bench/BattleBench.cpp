// Battle frames: n heroes against n enemies fighting in the battle scene (the same scene, prefabs,
// behaviour trees, physics queries and crowd as a real battle), a whole 6-against-6 battle's wall
// time against its simulated time, and `tidemerge battle` itself run in this process.
#include "AllocCounter.h"

#include "app/BattleCommand.h"

#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/battle/AI.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/content/BattleScene.h"
#include "game/content/GameContent.h"
#include "game/skills/SkillManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>

namespace {

using engine::Engine;

// A battle of n against n on a field wide enough for them, already in its fight.
void SetUpBattle(int n, int hp, int warmUpFrames = 600) {
  engine::EngineOptions o;
  o.headless = true;
  o.seeded = true;
  o.seed = 7;
  o.dataDir = "/tmp/tidemerge-battle-bench";
  Engine::Init(o);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  content::RegisterGameContent();
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const float spacing = 1.6f;
  const float field = std::max(40.0f, side * spacing * 2 + 30);
  engine::SceneManager::Get().Register("BattleBench", 90, [field] { content::BuildBattleScene({field}); });
  engine::SceneManager::Get().LoadScene("BattleBench");
  game::UnitManager* units = game::UnitManager::Instance();
  for (int team = 0; team < 2; ++team) {
    for (int i = 0; i < n; ++i) {
      const char* path = team == 0 ? "Heros/BaseHero" : (i % 4 == 3 ? "Enemies/Enemy02" : "Enemies/Enemy01");
      engine::GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab(path));
      float x = (static_cast<float>(i % side) - side / 2.0f) * spacing;
      float z = 4 + static_cast<float>(i / side) * spacing;
      g->transform()->SetPosition({x, 0, team == 0 ? -z : z});
      auto* ai = g->GetComponent<game::AI>();
      ai->SetupProps(hp, 60);
      if (team == 0)
        units->playerUnits.emplace_back(ai);
      else
        units->AddEnemy(ai);
    }
  }
  game::Gameplay::Instance()->ChangeState(game::GameplayStateKey::Playing);
  Engine::RunFrames(warmUpFrames);  // 10 s by default: the front lines have met and fight
}

void RunBattleFrames(benchmark::State& state, int warmUpFrames) {
  const int n = static_cast<int>(state.range(0));
  SetUpBattle(n, 1000000, warmUpFrames);
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t before = bench::AllocationCount();
    Engine::Step();
    allocs += bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["us_per_unit"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * n,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                     benchmark::Counter::OneK::kIs1000);
  state.SetComplexityN(2 * n);
  Engine::Shutdown();
}
void BM_BattleFrame(benchmark::State& state) { RunBattleFrames(state, 600); }
BENCHMARK(BM_BattleFrame)->Arg(6)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity(benchmark::oNLogN);

// A thousand a side take longer to close up: after 10 s the back ranks are still coming into range and
// the projectile and effect pools still fill. After 40 s the whole field fights.
void BM_BattleFrameSettled(benchmark::State& state) { RunBattleFrames(state, 2400); }
BENCHMARK(BM_BattleFrameSettled)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A 6-against-6 fight while all four skills fire, each every 4 s of game time (its effects overlap
// the next ones): allocations a frame once every pool (drops, crystals, effects, numbers, routine
// frames, tweens) has been through a round.
void BM_BattleFrameWithSkills(benchmark::State& state) {
  SetUpBattle(6, 1000000, 300);
  game::SkillManager* skills = game::SkillManager::Instance();
  int frame = 0;
  auto step = [&] {
    if (frame % 240 == 0) {
      // The strikes take up to 70 % of an enemy's health a round: the wave is made whole again, so the
      // fight goes on rather than ending in a victory.
      for (auto& h : game::UnitManager::Instance()->enemyUnits)
        if (game::Unit* u = h.Get()) u->health = u->healthMax;
    }
    if (frame % 240 == 0)
      for (auto& [type, skill] : skills->SkillDic) skill->Active();
    ++frame;
    Engine::Step();
  };
  for (int i = 0; i < 240 * 3; ++i) step();  // three rounds warm the pools
  uint64_t allocs = 0;
  for (auto _ : state) {
    uint64_t before = bench::AllocationCount();
    step();
    allocs += bench::AllocationCount() - before;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["skill_rounds"] = static_cast<double>(state.iterations()) / 240.0;
  Engine::Shutdown();
}
BENCHMARK(BM_BattleFrameWithSkills)->Unit(benchmark::kMicrosecond)->Iterations(2400);

// A whole 6-against-6 battle to its end: simulated seconds per wall second.
void BM_WholeBattle(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    SetUpBattle(6, 600);
    auto start = std::chrono::steady_clock::now();
    double t0 = engine::Time::time();
    for (int i = 0; i < 60 * 600; ++i) {
      game::GameplayStateKey s = game::Gameplay::Instance()->CurrentState();
      if (s == game::GameplayStateKey::Win || s == game::GameplayStateKey::Lose) break;
      Engine::Step();
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += engine::Time::time() - t0;
    Engine::Shutdown();
  }
  state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
  state.counters["times_real_time"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_WholeBattle)->Unit(benchmark::kMillisecond)->Iterations(3);

// `tidemerge battle` as the command runs it, in this process: a fresh data folder, the real battle
// scene with its screens, the cards tapped and fight pressed, the record saved. Only exec, loading
// and the process's exit are left out (bench/battle-process times those too).
void BM_BattleCommand(benchmark::State& state) {
  const std::string level = std::to_string(state.range(0)), heroes = std::to_string(state.range(1));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tidemerge-battle-command-bench";
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir);
    std::ostringstream out, err;
    state.ResumeTiming();
    app::RunBattleCommand({"--level", level, "--heroes", heroes, "--seed", "7", "--data-dir", dir.string()}, out, err);
    state.PauseTiming();
    const std::string line = out.str();
    const size_t at = line.find("\"sim_seconds\":");
    if (at == std::string::npos) {
      state.SkipWithError(("the battle printed no result: " + err.str()).c_str());
      break;
    }
    simulated += std::stod(line.substr(at + 14));
    state.ResumeTiming();
  }
  std::filesystem::remove_all(dir);
  state.counters["sim_seconds"] = simulated / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["times_real_time"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BattleCommand)->ArgNames({"level", "heroes"})->Args({1, 1})->Args({8, 6})->Args({12, 6})->Unit(benchmark::kMillisecond);

}  // namespace
