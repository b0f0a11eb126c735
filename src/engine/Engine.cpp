/*
 * Runs the frame loop and brings the engine's shared services up and down. Init prepares time,
 * input, random numbers, assets and the store; StepFrame then drives world, routines and
 * registered systems through fixed phases, and Shutdown takes it all apart. One static state holds
 * the options, the systems and a list per phase derived from them. Those lists are rebuilt when a
 * system registers or when a phase starts after a system has opted out.
 */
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
  // Per phase, the systems with work there, in the systems' order.
  std::vector<EngineSystem*> phases[EngineSystem::kPhaseCount];
  // Set when a system leaves a phase; the lists are not rebuilt on the spot because one of them is
  // being walked at that moment.
  bool phasesStale = false;
  // Game time not yet consumed by physics steps, carried from frame to frame.
  double physicsAccumulator = 0;

  void SortPhases() {
    phasesStale = false;
    for (int p = 0; p < EngineSystem::kPhaseCount; ++p) {
      std::vector<EngineSystem*>& list = phases[p];
      list.clear();
      for (EngineSystem* sys : systems)
        if (!sys->LeftOut(static_cast<EngineSystem::Phase>(p))) list.push_back(sys);
    }
  }
  // Read at the start of each phase: a system left out during the last one drops out from here.
  const std::vector<EngineSystem*>& Phase(EngineSystem::Phase p) {
    if (phasesStale) SortPhases();
    return phases[p];
  }
};
// Built on first use, so a system can register before Init has run.
EngineState& St() {
  static EngineState s;
  return s;
}
constexpr int kMaxPhysicsStepsPerFrame = 5;
}  // namespace

void Engine::Init(const EngineOptions& options) {
  // A second Init goes through the full Shutdown, so ApplicationQuit is raised for the old run
  // first.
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
  // With an error code the check returns false instead of throwing; a missing folder is logged and
  // Init carries on.
  std::error_code missing;
  if (!std::filesystem::is_directory(assets, missing))
    Log::Errorf("the game's assets are not at {}; give their folder with --asset-dir DIR or TIDEMERGE_ASSET_DIR", assets.string());
  Resources::SetAssetRoot(assets.string());
  // The store opens in the chosen data folder; without one it opens the default folder on first use.
  PlayerPrefs::SetDiskSync(options.storeDiskSync);
  // A read-only store is opened here even in the default folder, because the flag has to be handed
  // to Open.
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

// The quit event comes first, while objects and the store still exist, so listeners can save. The
// store closes only after the systems have reset. Systems stay registered and event listeners stay
// attached, ready for another Init.
void Engine::Shutdown() {
  EngineState& s = St();
  if (s.initialised) ApplicationQuit().Raise();
  RoutineScheduler::Get().Clear();
  World::Get().Clear();
  SceneManager::Get().Clear();
  // Systems may unregister themselves while resetting.
  std::vector<EngineSystem*> systems = s.systems;
  for (EngineSystem* sys : systems) sys->OnReset();
  // Cleared again to drop routines started while objects and systems were being torn down.
  RoutineScheduler::Get().Clear();
  Input::Reset();
  Time::Reset();
  PlayerPrefs::Close();
  s.initialised = false;
}

bool Engine::IsInitialised() { return St().initialised; }
const EngineOptions& Engine::Options() { return St().options; }

void EngineSystem::LeaveOut(Phase phase) {
  if (LeftOut(phase)) return;
  // One bit per phase: kPhysicsPhase is 1, so leaving it sets the value 2.
  leftOut_ = static_cast<uint8_t>(leftOut_ | (1u << phase));
  St().phasesStale = true;
}

void Engine::RegisterSystem(EngineSystem* system) {
  EngineState& s = St();
  auto& v = s.systems;
  if (std::find(v.begin(), v.end(), system) != v.end()) return;
  v.push_back(system);
  // Stable, so systems of equal Order run in the order they registered. Registering the same
  // pointer twice has no effect.
  std::stable_sort(v.begin(), v.end(), [](EngineSystem* a, EngineSystem* b) { return a->Order() < b->Order(); });
  s.SortPhases();
}

void Engine::UnregisterSystem(EngineSystem* system) {
  EngineState& s = St();
  std::erase(s.systems, system);
  // At once, even in the middle of a phase: it may be on its way out of memory.
  for (auto& list : s.phases) std::erase(list, system);
}

void Engine::Step() { StepFrame(St().options.fixedFrame); }

void Engine::StepFrame(double realDelta) {
  EngineState& s = St();
  World& world = World::Get();
  RoutineScheduler& routines = RoutineScheduler::Get();
  Time::BeginFrame(realDelta);
  world.SetFrameRunning(true);

  // 1. Input.
  Input::BeginFrame();
  {
    const auto& list = s.Phase(EngineSystem::kInputPhase);
    // Walked by index with the size read anew each time, as a system may unregister during its
    // call and shrink this very list.
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnInputSampled();
  }
  // 2. Scene activation.
  SceneManager::Get().Update();
  // 3. Starts.
  world.RunStarts();
  // 4. Physics.
  lastPhysicsSteps_ = 0;
  // While time is stopped nothing is added or stepped, and the accumulator keeps its remainder for
  // later.
  if (Time::timeScale() > 0) {
    s.physicsAccumulator += Time::deltaTime();
    const float step = Time::fixedDeltaTime();
    // Runs as many whole steps as the saved time covers: with a step of 0.02, a delta of 0.05
    // gives two steps and leaves 0.01. The small tolerance lets a sum that rounding left just
    // short of a step still count as one.
    while (s.physicsAccumulator + 1e-7 >= step && lastPhysicsSteps_ < kMaxPhysicsStepsPerFrame) {
      Time::SetInFixedStep(true);
      world.RunFixedUpdates();
      // Fetched again for each step, so a system that opted out in the previous step is already
      // gone.
      const auto& list = s.Phase(EngineSystem::kPhysicsPhase);
      for (size_t i = 0; i < list.size(); ++i) list[i]->OnPhysicsStep(step);
      Time::SetInFixedStep(false);
      Time::AdvanceFixedTime();
      s.physicsAccumulator -= step;
      ++lastPhysicsSteps_;
    }
    // At the cap, a backlog of more than one step is thrown away so a slow frame doesn't burden
    // the next ones. With a step of 0.02, a delta of 0.2 runs five steps and drops the other 0.1;
    // a delta of 0.11 keeps its 0.01.
    if (lastPhysicsSteps_ == kMaxPhysicsStepsPerFrame && s.physicsAccumulator > step) s.physicsAccumulator = 0;
  }
  // 5. Updates.
  world.RunUpdates();
  {
    const auto& list = s.Phase(EngineSystem::kAfterUpdatePhase);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnAfterUpdate();
  }
  // 6. Routines.
  routines.ResumeReady();
  // 7. Tweens.
  {
    const auto& list = s.Phase(EngineSystem::kTweensPhase);
    // Both deltas are passed, so a tween system can run on scaled or on real time.
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnTweens(Time::deltaTime(), Time::unscaledDeltaTime());
  }
  // 8. Late updates.
  world.RunLateUpdates();
  {
    const auto& list = s.Phase(EngineSystem::kAfterLateUpdatePhase);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnAfterLateUpdate();
  }
  // 9. Render and audio.
  {
    const auto& list = s.Phase(EngineSystem::kRenderPhase);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnRender();
  }
  // 10. End of frame.
  routines.ResumeEndOfFrame();
  {
    const auto& list = s.Phase(EngineSystem::kEndOfFramePhase);
    for (size_t i = 0; i < list.size(); ++i) list[i]->OnEndOfFrame();
  }
  world.SetFrameRunning(false);
  // Comes last, after every phase of the frame has had its turn with the objects.
  world.FlushDestroyed();
}

void Engine::RunFrames(int count) {
  // Quit is checked between frames: the current one finishes, and a quit already pending runs
  // none.
  for (int i = 0; i < count && !quitRequested_; ++i) Step();
}

void Engine::RunFor(double seconds) {
  // The tiny allowance keeps a clock sum that ends a hair below the target from costing an extra
  // frame.
  double end = Time::unscaledTime() + seconds - 1e-9;
  while (Time::unscaledTime() < end && !quitRequested_) Step();
}

}  // namespace engine
