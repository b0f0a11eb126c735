// Crowd updates: N agents walking back and forth across an open field with a few obstacles, or standing
// with a tenth of them walking through, one frame per iteration, with allocations counted per
// steady-state frame.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

struct Walker {
  NavMeshAgent* agent;
  Vec3 a;
  Vec3 b;
  bool towardsB;
};

// A fresh seeded engine and an open square of ground wide enough for n agents; its side.
float StartField(int n) {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
  const float field = n > 200 ? 120.0f : 50.0f;
  NavMeshSource::AddGround(GameObject::Create("ground"), NavMeshSource::Shape::Plane, {field, 0, field});
  return field;
}

// Frames while the walkers go back and forth between their two points; allocations and cost per agent.
void WalkBackAndForth(benchmark::State& state, std::vector<Walker>& walkers, int n) {
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    Engine::Step();
    for (Walker& w : walkers) {
      if (w.agent->hasPath()) continue;
      w.towardsB = !w.towardsB;
      w.agent->SetDestination(w.towardsB ? w.b : w.a);
    }
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["ns_per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Shutdown();
}

void BM_CrowdUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const float field = StartField(n);
  for (int i = -1; i <= 1; ++i) {
    GameObject* rock = GameObject::Create("rock");
    rock->transform()->SetPosition({i * field * 0.25f, 1, 0});
    NavMeshSource::AddObstacle(rock, {3, 2, 3});
  }
  // Rows of agents on the left half walk to the right half and back.
  std::vector<Walker> walkers;
  walkers.reserve(static_cast<size_t>(n));
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  const float spacing = (field * 0.4f) / static_cast<float>(perRow);
  for (int i = 0; i < n; ++i) {
    const float x = -field * 0.45f + static_cast<float>(i / perRow) * spacing * 0.5f;
    const float z = -field * 0.4f + static_cast<float>(i % perRow) * spacing * 2.0f;
    GameObject* g = GameObject::Create("unit");
    g->transform()->SetPosition({x, 0, z});
    auto* agent = g->AddComponent<NavMeshAgent>();
    walkers.push_back({agent, {x, 0, z}, {-x, 0, -z}, true});
  }
  Engine::RunFrames(1);
  for (Walker& w : walkers) w.agent->SetDestination(w.b);
  Engine::RunFrames(30);  // paths found, crowd settled into steady walking

  WalkBackAndForth(state, walkers, n);
}
BENCHMARK(BM_CrowdUpdate)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A standing crowd (units that reached their places, as in a fight) with a tenth of it walking back and
// forth through the others: the standing ones rest outside the crowd's simulation until bumped.
void BM_CrowdStanding(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const float field = StartField(n);
  const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
  const float spacing = (field * 0.8f) / static_cast<float>(perRow);
  std::vector<Walker> walkers;
  walkers.reserve(static_cast<size_t>(n / 10 + 1));
  for (int i = 0; i < n; ++i) {
    const float x = -field * 0.4f + static_cast<float>(i % perRow) * spacing;
    const float z = -field * 0.4f + static_cast<float>(i / perRow) * spacing;
    GameObject* g = GameObject::Create("unit");
    g->transform()->SetPosition({x, 0, z});
    auto* agent = g->AddComponent<NavMeshAgent>();
    // Every tenth one walks across the rows, half a spacing off them.
    if (i % 10 == 0) walkers.push_back({agent, {x, 0, z + spacing * 0.5f}, {-x, 0, z + spacing * 0.5f}, true});
  }
  Engine::RunFrames(1);
  for (Walker& w : walkers) w.agent->SetDestination(w.b);
  Engine::RunFrames(60);

  WalkBackAndForth(state, walkers, n);
}
BENCHMARK(BM_CrowdStanding)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Baking the field of the 1,000-agent case.
void BM_BakeField(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
  NavMesh::SetBakeOnSceneLoad(false);
  NavMeshSource::AddGround(GameObject::Create("ground"), NavMeshSource::Shape::Plane, {120, 0, 120});
  for (int i = 0; i < 20; ++i) {
    GameObject* rock = GameObject::Create("rock");
    rock->transform()->SetPosition({-50.0f + i * 5.0f, 1, (i % 2) ? 10.0f : -10.0f});
    NavMeshSource::AddObstacle(rock, {2, 2, 2});
  }
  for (auto _ : state) benchmark::DoNotOptimize(NavMesh::Bake());
  state.counters["polygons"] = NavMesh::PolygonCount();
  Engine::Shutdown();
}
BENCHMARK(BM_BakeField)->Unit(benchmark::kMillisecond);

}  // namespace
