#pragma once
// The house-ad server behind both local ad services: their settings, their clock, whether a load fills,
// and the one full-screen ad that may be on screen. It is an engine system: jobs (loads finishing,
// events) run after the frame's OnUpdate pass, on real time, so a headless run repeats exactly.
// On engine reset everything is dropped and the settings are read again.
//
// Tests and scripts watch or close the ad on screen with WatchFullScreenAd / CloseFullScreenAd.
#include "engine/Engine.h"
#include "engine/Object.h"
#include "platform/ads/AdServiceSettings.h"
#include "platform/ads/HouseAdViews.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

class LocalAdServer : public engine::EngineSystem {
 public:
  static LocalAdServer& Get();

  AdServiceSettings& settings();
  // Runs `fn` once `realSeconds` have passed, after that frame's OnUpdate pass (0: this frame's, or the
  // next frame's when called from a job).
  void Schedule(float realSeconds, std::function<void()> fn);
  // Whether a load of this kind brings an ad (injected failures, then the fill rate).
  bool Fills(AdKind kind);

  struct FullScreenCallbacks {
    std::function<void()> clicked, rewardEarned, closed;
  };
  // Puts a house ad on screen; false when one is already showing.
  bool ShowFullScreen(AdKind kind, FullScreenCallbacks callbacks);
  HouseAdScreen* FullScreen() const { return fullScreen_.Get(); }
  bool IsFullScreenShowing() const { return FullScreen() != nullptr; }
  // The ad on screen plays to its end (a video earns its reward) and closes. False when none is shown.
  bool WatchFullScreenAd();
  // The ad on screen closes now; a video closed before its end earns nothing. False when none is shown.
  bool CloseFullScreenAd();

  void OnAfterUpdate() override;
  void OnReset() override;
  int Order() const override { return 50; }

 private:
  LocalAdServer() = default;
  struct Job {
    double due;
    uint64_t order;
    std::function<void()> fn;
  };
  std::vector<Job> jobs_;
  std::vector<Job> running_;
  double clock_ = 0;
  double nextDue_ = 0;  // the earliest due time among jobs_, so a frame with nothing due costs one compare
  uint64_t nextOrder_ = 0;
  bool settingsRead_ = false;
  AdServiceSettings settings_;
  engine::Handle<HouseAdScreen> fullScreen_;
};

}  // namespace platform
