// Animation at battle scale: 1,000 three-part models blending idle into walk by a parameter changed every
// frame, half of them cross-fading into a looping attack with a "Hit" event; allocations per frame.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/animation/AnimationPlayer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {
// Each track has keys at the start, middle and end, and the last key equals the first, so a
// looping clip wraps without a jump. With length 0.8 and amount 1, the body is at height 1 after
// 0.4 s while the hand and legs reach an Euler x of 40.
ClipPtr MakeClip(const char* name, float length, bool loop, float amount) {
  auto clip = std::make_shared<AnimationClip>(name, length, loop);
  clip->Track("body").AddPosition(0, {0, 0, 0}).AddPosition(length / 2, {0, amount, 0}).AddPosition(length, {0, 0, 0});
  for (const char* part : {"body/hand", "legs"})
    clip->Track(part).SetInterpolation(Interpolation::Smooth)
        .AddEuler(0, {0, 0, 0}).AddEuler(length / 2, {amount * 40, 0, 0}).AddEuler(length, {0, 0, 0});
  return clip;
}

void BM_AnimationPlayersSampled(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
  const int n = static_cast<int>(state.range(0));
  LinearMixerTransition locomotion(MakeClip("idle", 1.2f, true, 0.1f), MakeClip("walk", 0.8f, true, 1.0f));
  ClipTransition attack(MakeClip("attack", 0.9f, true, 2.0f), 0.2f);
  // The event goes onto a copy of the clip, which then replaces the one in the transition. This
  // has to come before the first Play of attack, so that the players get the clip with "Hit" in
  // it.
  attack.clip = [&] {
    auto c = std::make_shared<AnimationClip>(*attack.clip);
    c->AddEvent("Hit", 0.5f);
    return ClipPtr(c);
  }();
  int hits = 0;
  attack.Events.Add("Hit", [&hits] { ++hits; });
  std::vector<AnimationPlayer*> players;
  for (int i = 0; i < n; ++i) {
    GameObject* g = GameObject::Create("unit");
    // Names and parents here must spell the track paths used in MakeClip: "body", "body/hand" and
    // "legs".
    GameObject* body = GameObject::Create("body", g->transform());
    GameObject::Create("hand", body->transform());
    GameObject::Create("legs", g->transform());
    auto* p = g->AddComponent<AnimationPlayer>();
    p->Play(locomotion, 0);
    players.push_back(p);
  }
  Engine::RunFrames(3);
  for (AnimationPlayer* p : players) p->Play(attack);  // states for both exist before measuring
  Engine::RunFrames(30);
  for (AnimationPlayer* p : players) p->Play(locomotion);
  Engine::RunFrames(30);
  const uint64_t allocs = bench::AllocationCount();
  // Drives the parameter and the swaps. Even-numbered players swap at frame 0, odd ones at 60,
  // even ones again at 120, so each player changes over every 120 frames.
  int64_t frame = 0;
  for (auto _ : state) {
    // Stays within 0 and 1, starting at 0.5; a full swing takes about 126 frames (2 pi / 0.05).
    const float parameter = 0.5f + 0.5f * std::sin(static_cast<float>(frame) * 0.05f);
    for (AnimationPlayer* p : players)
      if (AnimationState* s = p->currentState(); s && s->IsMixer()) s->SetParameter(parameter);
    // Every second, half the units swap between walking and attacking, with a cross-fade.
    if (frame % 60 == 0)
      for (int i = static_cast<int>((frame / 60) % 2); i < n; i += 2)
        players[i]->currentState()->IsMixer() ? (void)players[i]->Play(attack) : (void)players[i]->Play(locomotion);
    Engine::Step();
    ++frame;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  // The rate is inverted, which gives time divided by player updates: 1,000 players in a 500
  // microsecond frame read as 500 ns each.
  state.counters["ns_per_player"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["hits"] = hits;
  Engine::Shutdown();
}
BENCHMARK(BM_AnimationPlayersSampled)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace
