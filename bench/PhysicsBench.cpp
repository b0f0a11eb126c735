// Physics costs: an overlap-sphere query and a ray cast among 1,000 bodies, and a whole physics tick,
// with the heap allocations each makes once the scene has settled.
#include "AllocCounter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void InitEngine() {
  Log::SetConsoleLevel(LogLevel::Error);
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
}

// A 40 x 25 field of bodies a unit and a half apart on the ground: static boxes, and every fourth one a
// dynamic ball resting on the ground, split over the unit layers 6 and 7.
void BuildField(int count) {
  GameObject* ground = GameObject::Create("ground");
  ground->SetLayer(11);
  ground->AddComponent<PlaneCollider>();
  for (int i = 0; i < count; ++i) {
    GameObject* g = GameObject::Create("unit");
    g->SetLayer(6 + (i % 2));
    g->transform()->SetPosition({(i % 40) * 1.5f, 0.5f, (i / 40) * 1.5f});
    if (i % 4 == 0) {
      g->AddComponent<SphereCollider>()->SetRadius(0.5f);
      g->AddComponent<Rigidbody>();
    } else {
      g->AddComponent<BoxCollider>();
    }
  }
  Engine::RunFrames(120);  // let the balls settle
}

// The battle's search for opponents: a radius-5 sphere on one side's layer, into a fixed buffer.
void BM_OverlapSphereAmong1000Bodies(benchmark::State& state) {
  InitEngine();
  BuildField(1000);
  Collider* buffer[100];
  int found = 0, queries = 0;
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    Vec3 center{(queries % 40) * 1.5f, 0.5f, ((queries / 40) % 25) * 1.5f};
    found += Physics::OverlapSphere(center, 5.0f, buffer, 100, 1u << 7);
    ++queries;
    benchmark::DoNotOptimize(buffer);
  }
  state.counters["allocs_per_query"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(queries);
  Engine::Shutdown();
}
BENCHMARK(BM_OverlapSphereAmong1000Bodies)->Unit(benchmark::kMicrosecond);

// A tap on the field: a downward ray through the unit layers.
void BM_RaycastAmong1000Bodies(benchmark::State& state) {
  InitEngine();
  BuildField(1000);
  int hits = 0, casts = 0;
  uint64_t allocs = bench::AllocationCount();
  for (auto _ : state) {
    RaycastHit hit;
    Vec3 origin{(casts % 40) * 1.5f + 0.3f, 20.0f, ((casts / 40) % 25) * 1.5f};
    hits += Physics::Raycast(Ray{origin, {0, -1, 0}}, hit, 100, (1u << 6) | (1u << 7)) ? 1 : 0;
    ++casts;
  }
  state.counters["allocs_per_cast"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(casts);
  Engine::Shutdown();
}
BENCHMARK(BM_RaycastAmong1000Bodies)->Unit(benchmark::kMicrosecond);

// One physics step of the settled field (250 dynamic balls resting on the ground among 750 static
// boxes), with its transform syncing, write-back and contact bookkeeping.
void BM_PhysicsTickWith1000Bodies(benchmark::State& state) {
  InitEngine();
  BuildField(1000);
  uint64_t allocs = bench::AllocationCount();
  int steps = 0;
  for (auto _ : state) {
    Engine::Step();
    steps += Engine::LastPhysicsSteps();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - allocs) / static_cast<double>(state.iterations());
  state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
  state.counters["bodies"] = Physics::BodyCount();
  Engine::Shutdown();
}
BENCHMARK(BM_PhysicsTickWith1000Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
