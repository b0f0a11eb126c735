#include "engine/Engine.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {
struct EngineState {
  EngineOptions options;
  bool initialised = false;
  std::vector<EngineSystem*> systems;
  double physicsAccumulator = 0;
};
EngineState& St() {
  static EngineState s;
  return s;
}
constexpr int kMaxPhysicsStepsPerFrame = 5;
}  // namespace

void Engine::Init(const EngineOptions& options) {
  if (St().initialised) Shutdown();
  EngineState& s = St();
  s.options = options;
  s.initialised = true;
  s.physicsAccumulator = 0;
  quitRequested_ = false;
  Time::Reset();
  Input::Reset();
  if (options.seeded) {
    Random::Seed(options.seed);
  } else {
    Random::Seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  }
  std::filesystem::path assets = Paths::AssetDir(options.assetDir);
  std::error_code missing;
  if (!std::filesystem::is_directory(assets, missing))
    Log::Errorf("the game's assets are not at {}; give their folder with --asset-dir DIR or TIDEMERGE_ASSET_DIR", assets.string());
  Resources::SetAssetRoot(assets.string());
  // The store opens in the chosen data folder; without one it opens the default folder on first use.
  PlayerPrefs::SetDiskSync(options.storeDiskSync);
  if (!options.dataDir.empty() || options.readOnlyStore) {
    PlayerPrefs::Open(Paths::DataDir(options.dataDir), options.readOnlyStore);
  } else {
    PlayerPrefs::Close();
  }
}

Event<bool>& Engine::ApplicationPause() {
  static Event<bool> e;
  return e;
}
Event<>& Engine::ApplicationQuit() {
  static Event<> e;
  return e;
}

void Engine::Shutdown() {
  EngineState& s = St();
  if (s.initialised) ApplicationQuit().Raise();
  RoutineScheduler::Get().Clear();
  World::Get().Clear();
  SceneManager::Get().Clear();
  // Systems may unregister themselves while resetting.
  std::vector<EngineSystem*> systems = s.systems;
  for (EngineSystem* sys : systems) sys->OnReset();
  RoutineScheduler::Get().Clear();
  Input::Reset();
  Time::Reset();
  PlayerPrefs::Close();
  s.initialised = false;
}

bool Engine::IsInitialised() { return St().initialised; }
const EngineOptions& Engine::Options() { return St().options; }

void Engine::RegisterSystem(EngineSystem* system) {
  auto& v = St().systems;
  if (std::find(v.begin(), v.end(), system) != v.end()) return;
  v.push_back(system);
  std::stable_sort(v.begin(), v.end(), [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
}

void Engine::UnregisterSystem(EngineSystem* system) { std::erase(St().systems, system); }

void Engine::Step() { StepFrame(St().options.fixedFrame); }

void Engine::StepFrame(double realDelta) {
  EngineState& s = St();
  World& world = World::Get();
  RoutineScheduler& routines = RoutineScheduler::Get();
  Time::BeginFrame(realDelta);
  const auto& systems = s.systems;
  world.SetFrameRunning(true);

  // 1. Input.
  Input::BeginFrame();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnInputSampled();
  // 2. Scene activation.
  SceneManager::Get().Update();
  // 3. Starts.
  world.RunStarts();
  // 4. Physics.
  lastPhysicsSteps_ = 0;
  if (Time::timeScale() > 0) {
    s.physicsAccumulator += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    while (s.physicsAccumulator + 1e-7 >= step && lastPhysicsSteps_ < kMaxPhysicsStepsPerFrame) {
      Time::SetInFixedStep(true);
      world.RunFixedUpdates();
      for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnPhysicsStep(step);
      Time::SetInFixedStep(false);
      Time::AdvanceFixedTime();
      s.physicsAccumulator -= step;
      ++lastPhysicsSteps_;
    }
    if (lastPhysicsSteps_ == kMaxPhysicsStepsPerFrame && s.physicsAccumulator > step) s.physicsAccumulator = 0;
  }
  // 5. Updates.
  world.RunUpdates();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnAfterUpdate();
  // 6. Routines.
  routines.ResumeReady();
  // 7. Tweens.
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnTweens(Time::deltaTime(), Time::unscaledDeltaTime());
  // 8. Late updates.
  world.RunLateUpdates();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnAfterLateUpdate();
  // 9. Render and audio.
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnRender();
  // 10. End of frame.
  routines.ResumeEndOfFrame();
  for (size_t i = 0; i < systems.size(); ++i) systems[i]->OnEndOfFrame();
  world.SetFrameRunning(false);
  world.FlushDestroyed();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Step();
}

void Engine::RunFor(double seconds) {
  double end = Time::unscaledTime() + seconds - 1e-9;
  while (Time::unscaledTime() < end && !quitRequested_) Step();
}

}  // namespace engine
