#pragma once
// The mediation service: interstitials, rewarded videos, the plain banner, the medium rectangle (MREC)
// and app-open ads, by ad unit identifier. A phone back end would wrap its mediation SDK behind this;
// on the desktop LocalMediationService serves house ads.
//
// Events are raised on the main thread, after the frame's OnUpdate pass, never from inside a call the
// game makes: a handler that sets a flag sees it acted on in the next frame's OnUpdate.
#include "engine/Event.h"
#include "engine/Math.h"
#include "platform/ads/AdTypes.h"

#include <functional>
#include <string>

namespace platform {

// The events of one full-screen ad kind (interstitial, rewarded, app-open).
struct FullScreenAdEvents {
  engine::Event<AdInfo> loaded;
  engine::Event<AdError, AdInfo> loadFailed;
  engine::Event<AdInfo> displayed;
  engine::Event<AdError, AdInfo> displayFailed;
  engine::Event<AdInfo> clicked;
  engine::Event<AdInfo> hidden;
  engine::Event<AdInfo> revenuePaid;
  engine::Event<AdInfo> rewardReceived;  // rewarded videos only: watched to the end
  // Drops every listener `owner` added.
  void Remove(const void* owner) {
    loaded.Remove(owner);
    loadFailed.Remove(owner);
    displayed.Remove(owner);
    displayFailed.Remove(owner);
    clicked.Remove(owner);
    hidden.Remove(owner);
    revenuePaid.Remove(owner);
    rewardReceived.Remove(owner);
  }
};

struct ViewAdEvents {
  engine::Event<AdInfo> loaded;
  engine::Event<AdError, AdInfo> loadFailed;
  engine::Event<AdInfo> revenuePaid;
  void Remove(const void* owner) {
    loaded.Remove(owner);
    loadFailed.Remove(owner);
    revenuePaid.Remove(owner);
  }
};

class MediationService {
 public:
  virtual ~MediationService() = default;

  virtual void SetSdkKey(const std::string& key) = 0;
  // Starts the service; `done` runs (as an event) once it is ready to load ads.
  virtual void Initialize(std::function<void(const SdkConfiguration&)> done) = 0;
  virtual bool IsInitialized() const = 0;
  // Valid once initialised.
  virtual const SdkConfiguration& Configuration() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;

  // One loaded ad per unit at a time; a load while one is loading or ready does nothing.
  virtual void LoadInterstitial(const std::string& unit) = 0;
  virtual bool IsInterstitialReady(const std::string& unit) const = 0;
  virtual void ShowInterstitial(const std::string& unit, const std::string& placement = {}) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit, const std::string& placement = {}) = 0;
  virtual void LoadAppOpenAd(const std::string& unit) = 0;
  virtual bool IsAppOpenAdReady(const std::string& unit) const = 0;
  virtual void ShowAppOpenAd(const std::string& unit) = 0;

  // The banner loads once created and shows itself when loaded; Show/Hide switch it after that.
  virtual void CreateBanner(const std::string& unit, AdPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& unit, engine::Color color) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;
  virtual bool IsBannerShowing(const std::string& unit) const = 0;

  // The MREC (300 x 250 density-independent units) loads once created and starts hidden.
  virtual void CreateMRec(const std::string& unit, AdPosition position) = 0;
  virtual void ShowMRec(const std::string& unit) = 0;
  // Top-left corner in density-independent units, from the top-left of the screen.
  virtual void UpdateMRecPosition(const std::string& unit, float x, float y) = 0;
  virtual void HideMRec(const std::string& unit) = 0;
  virtual bool IsMRecShowing(const std::string& unit) const = 0;

  // Screen pixels per density-independent unit.
  virtual float ScreenDensity() const = 0;

  FullScreenAdEvents interstitialEvents;
  FullScreenAdEvents rewardedEvents;
  FullScreenAdEvents appOpenEvents;
  ViewAdEvents bannerEvents;
  ViewAdEvents mrecEvents;
};

}  // namespace platform
