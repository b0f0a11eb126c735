#pragma once
// The frame loop, in the engine's fixed order:
//   1 input  2 scene activation  3 OnStart  4 physics steps (OnFixedUpdate, step, contacts)
//   5 OnUpdate  (systems: navigation, animation)  6 routines  7 tweens  8 OnLateUpdate (systems: camera rig)
//   9 render and audio  10 end-of-frame routines, then deferred destroys.
#include "engine/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A piece of the engine that has work at fixed points of the frame (physics, navigation, tweens, rendering).
// A system is called only at the points it has work for: the first time one of these empty defaults
// runs, the engine stops calling that system at that point.
class EngineSystem {
 public:
  enum Phase : uint8_t {
    kInputPhase,
    kPhysicsPhase,
    kAfterUpdatePhase,
    kTweensPhase,
    kAfterLateUpdatePhase,
    kRenderPhase,
    kEndOfFramePhase,
    kPhaseCount
  };

  virtual ~EngineSystem() = default;
  virtual void OnInputSampled() { LeaveOut(kInputPhase); }
  virtual void OnPhysicsStep(float /*fixedDelta*/) { LeaveOut(kPhysicsPhase); }
  virtual void OnAfterUpdate() { LeaveOut(kAfterUpdatePhase); }
  virtual void OnTweens(float /*delta*/, float /*unscaledDelta*/) { LeaveOut(kTweensPhase); }
  virtual void OnAfterLateUpdate() { LeaveOut(kAfterLateUpdatePhase); }
  virtual void OnRender() { LeaveOut(kRenderPhase); }
  virtual void OnEndOfFrame() { LeaveOut(kEndOfFramePhase); }
  // The engine is shutting down or being reset between tests: drop all state.
  virtual void OnReset() {}
  // Lower runs first within a phase.
  virtual int Order() const { return 0; }

  bool LeftOut(Phase phase) const { return (leftOut_ >> phase) & 1u; }

 private:
  void LeaveOut(Phase phase);
  uint8_t leftOut_ = 0;
};

struct EngineOptions {
  bool headless = true;
  double fixedFrame = 1.0 / 60.0;  // headless frame length for both clocks
  bool seeded = false;
  uint64_t seed = 0;
  std::string dataDir;   // empty: the default data folder
  std::string assetDir;  // empty: the built-in asset folder
  bool readOnlyStore = false;  // tools that only look: the store is read, never created or written
  // Off for a store nobody keeps (a simulation in a new folder): see PlayerPrefs::SetDiskSync.
  bool storeDiskSync = true;
  // A simulation's own folder (one battle of the balance tool): the record is stored as ever, but the
  // analytics events and ad revenue reports nobody will send or read stay in memory for the run.
  bool scratchData = false;
};

class Engine {
 public:
  static void Init(const EngineOptions& options);
  // Destroys every object and resets every system; Init may be called again afterwards.
  static void Shutdown();
  static bool IsInitialised();
  static const EngineOptions& Options();

  // One frame: headless runs use the fixed frame, windowed runs pass the measured wall delta.
  static void Step();
  static void StepFrame(double realDelta);
  static void RunFrames(int count);
  // Runs frames until `seconds` of unscaled time have passed.
  static void RunFor(double seconds);

  static void Quit() { quitRequested_ = true; }
  static bool QuitRequested() { return quitRequested_; }
  static void ClearQuit() { quitRequested_ = false; }

  static void RegisterSystem(EngineSystem* system);
  static void UnregisterSystem(EngineSystem* system);

  // Raised when the game goes to the background (true) or comes back (false), and once when it ends,
  // before anything is destroyed: the place to write what must not be lost.
  static Event<bool>& ApplicationPause();
  static Event<>& ApplicationQuit();

  // How many physics steps the last frame ran.
  static int LastPhysicsSteps() { return lastPhysicsSteps_; }

 private:
  static inline bool quitRequested_ = false;
  static inline int lastPhysicsSteps_ = 0;
};

}  // namespace engine
