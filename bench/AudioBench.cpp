// The mixer's audio block: the game's background track and ten overlapping one-shots from the game's
// own recipes, summed and limited; and the allocations per block (expected 0).
#include "AllocCounter.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/Mixer.h"
#include "game/content/SoundRecipes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// One SDL-sized block: 1024 stereo frames, about 23 ms of sound.
void BM_MixMusicAndTenOneShots(benchmark::State& state) {
  content::RegisterSoundRecipes();
  const std::vector<std::string>& effects = content::SoundEffectNames();
  engine::Mixer mixer;
  const std::string music = content::BackgroundMusicNames()[0];
  mixer.Play(music, 0.55f, true);
  constexpr int kFrames = 1024;
  std::vector<float> out(2 * kFrames);
  float peak = 0;
  uint64_t allocs = 0;
  int64_t blocks = 0;
  for (auto _ : state) {
    // Keep ten one-shots overlapping: start new ones when the old have ended (outside the timed mix).
    state.PauseTiming();
    while (mixer.ActiveVoices() < 11) mixer.Play(effects[static_cast<size_t>(blocks) % effects.size()], 1.0f, false);
    state.ResumeTiming();
    const uint64_t before = bench::AllocationCount();
    mixer.Mix(out.data(), kFrames);
    allocs += bench::AllocationCount() - before;
    ++blocks;
    for (float x : out) peak = std::max(peak, std::fabs(x));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["allocs_per_block"] = static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(blocks, 1));
  state.counters["peak"] = peak;
  state.counters["audio_s_per_s"] = benchmark::Counter(static_cast<double>(kFrames) / engine::AudioClips::SampleRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
  engine::AudioClips::Clear();
}
BENCHMARK(BM_MixMusicAndTenOneShots)->Unit(benchmark::kMicrosecond);

// What the first play of each clip costs now that clips are synthesised on demand.
void BM_SynthesiseEveryClip(benchmark::State& state) {
  for (auto _ : state) {
    engine::AudioClips::Clear();
    content::RegisterSoundRecipes();
    for (const std::string& name : engine::AudioClips::Names()) benchmark::DoNotOptimize(engine::AudioClips::Find(name));
  }
  engine::AudioClips::Clear();
}
BENCHMARK(BM_SynthesiseEveryClip)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {
// What the home screen's first frame pays in a window: its background track.
void BM_SynthesiseOneBackgroundTrack(benchmark::State& state) {
  for (auto _ : state) {
    engine::AudioClips::Clear();
    content::RegisterSoundRecipes();
    benchmark::DoNotOptimize(engine::AudioClips::Find(content::BackgroundMusicNames()[0]));
  }
  engine::AudioClips::Clear();
}
BENCHMARK(BM_SynthesiseOneBackgroundTrack)->Unit(benchmark::kMillisecond)->Iterations(3);
}  // namespace
