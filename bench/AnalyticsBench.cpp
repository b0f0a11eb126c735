// Analytics on the frame: raising an event and sending it to the local service, and the event store
// keeping up with 10,000 events a second on its worker while every frame stays within budget.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "platform/LocalAnalytics.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

std::filesystem::path StartEngine(const char* name) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  engine::EngineOptions o;
  o.seeded = true;
  o.dataDir = dir.string();
  engine::Engine::Init(o);
  return dir;
}

// One event raised by the game and, as the frame does, taken from the queue and handed to the service.
void BM_RaiseAndDispatchEvent(benchmark::State& state) {
  auto dir = StartEngine("tidemerge-bench-analytics");
  game::Profile::Instance();
  game::Analytic* a = game::Analytic::Instance();
  a->ready = true;
  const bool withParameters = state.range(0) == 1;
  // Warm up: the queue's ring and the service's hand-over buffers reach their size.
  for (int i = 0; i < 1000; ++i) {
    a->BattleStartButtonClick();
    a->OnUpdate();
  }
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = bench::ThisThreadAllocationCount();
    if (withParameters) {
      a->BattleEnd(true, 350);
    } else {
      a->BattleStartButtonClick();
    }
    a->OnUpdate();
    allocs += bench::ThisThreadAllocationCount() - before;
  }
  state.counters["allocs_per_event"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.SetLabel(withParameters ? "battle_end, 2 integer parameters" : "battle_start, no parameters");
  engine::Engine::Shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_RaiseAndDispatchEvent)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// One second at 60 frames, each handing 167 events (10,000 a second) to the store's worker. Reports the
// longest hand-over on a frame, and how long after the second the worker had everything stored.
void BM_StoreTenThousandEventsASecond(benchmark::State& state) {
  auto dir = StartEngine("tidemerge-bench-analytics-store");
  platform::LocalAnalyticsOptions o;
  o.storeFile = dir / platform::EventStore::kFileName;
  double worstFrameUs = 0, lastFlushMs = 0;
  int64_t events = 0;
  {
    platform::LocalAnalytics analytics(o);
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    for (auto _ : state) {
      auto next = Clock::now();
      for (int f = 0; f < 60; ++f) {
        auto start = Clock::now();
        for (int i = 0; i < 167; ++i)
          analytics.LogEvent("item_claim", {{"item_name", std::string("Squid")}, {"number", int64_t{2}}, {"from", int64_t{2}}});
        worstFrameUs = std::max(worstFrameUs, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        events += 167;
        next += frame;
        std::this_thread::sleep_until(next);
      }
      auto flushStart = Clock::now();
      analytics.Flush();
      lastFlushMs = std::chrono::duration<double, std::milli>(Clock::now() - flushStart).count();
    }
  }
  platform::EventStore store;
  std::string error;
  store.Open(o.storeFile, error, true);
  state.counters["worst_frame_handoff_us"] = worstFrameUs;
  state.counters["flush_after_second_ms"] = lastFlushMs;
  state.counters["stored"] = static_cast<double>(store.Count());
  state.counters["handed"] = static_cast<double>(events);
  engine::Engine::Shutdown();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreTenThousandEventsASecond)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
