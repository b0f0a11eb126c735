// The key-value store under the load the player's record puts on it: one string of 10 KB or 100 KB
// written (a committed transaction each) at most once per frame, and read back at start-up.
#include "AllocCounter.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

// A fresh store in a temporary folder for one benchmark run.
class TempStore {
 public:
  TempStore() {
    char tmpl[] = "/tmp/tidemerge-bench-prefs-XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
    engine::PlayerPrefs::Open(dir_);
  }
  ~TempStore() {
    engine::PlayerPrefs::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

 private:
  std::filesystem::path dir_;
};

void BM_PrefsSetString(benchmark::State& state) {
  TempStore store;
  std::string record(static_cast<size_t>(state.range(0)), 'r');
  uint64_t allocations = 0;
  char tick = 'a';
  for (auto _ : state) {
    record[record.size() / 2] = tick;  // a changed record each frame, as in play
    tick = tick == 'z' ? 'a' : static_cast<char>(tick + 1);
    uint64_t before = bench::AllocationCount();
    bool ok = engine::PlayerPrefs::SetString("UserDataKey", record);
    allocations += bench::AllocationCount() - before;
    benchmark::DoNotOptimize(ok);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PrefsSetString)->Arg(10 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetString(benchmark::State& state) {
  TempStore store;
  engine::PlayerPrefs::SetString("UserDataKey", std::string(static_cast<size_t>(state.range(0)), 'r'));
  for (auto _ : state) {
    std::string value = engine::PlayerPrefs::GetString("UserDataKey");
    benchmark::DoNotOptimize(value.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PrefsGetString)->Arg(10 * 1024)->Arg(100 * 1024)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetInt(benchmark::State& state) {
  TempStore store;
  int n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::SetInt("slot3", ++n));
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

// A battle's start: a store opened in a new folder, a key read, the record written, the store closed.
// Arg: 1 with disk sync (a player's store), 0 without (a simulation's new folder).
void BM_PrefsOpenNewStore(benchmark::State& state) {
  const bool sync = engine::PlayerPrefs::DiskSync();
  engine::PlayerPrefs::SetDiskSync(state.range(0) != 0);
  char tmpl[] = "/tmp/tidemerge-bench-prefs-XXXXXX";
  const std::filesystem::path root = mkdtemp(tmpl) ? tmpl : "/tmp";
  int n = 0;
  for (auto _ : state) {
    const std::filesystem::path dir = root / std::to_string(++n);
    engine::PlayerPrefs::Open(dir);
    benchmark::DoNotOptimize(engine::PlayerPrefs::HasKey("UserDataKey"));
    engine::PlayerPrefs::SetString("UserDataKey", "{}");
    engine::PlayerPrefs::Close();
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  engine::PlayerPrefs::SetDiskSync(sync);
}
BENCHMARK(BM_PrefsOpenNewStore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
