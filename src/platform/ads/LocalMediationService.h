/*
 * Declares the desktop back end. Calls for the three full-screen kinds are one-line forwards to
 * Load, IsReady and Show, and the banner and MREC calls work on records in a second map. Both maps
 * are keyed by kind and unit identifier, and results reach the game through the events inherited
 * from MediationService. Initialize has to finish before a full-screen load can succeed. Scheduled
 * steps hold a pointer to this object, so it has to outlive them.
 */
#pragma once
// The mediation service on the desktop: house ads from LocalAdServer, with the fill, latency, failures
// and revenue that settings.json sets (AdServiceSettings). Every event is raised after the OnUpdate pass.
#include "platform/ads/MediationService.h"

#include "engine/Object.h"

#include <map>
#include <string>

namespace platform {

// The name is enough here because ViewUnit refers to the strip only through a Handle, which keeps
// HouseAdViews.h out of this header.
class HouseAdStrip;

class LocalMediationService : public MediationService {
 public:
  static constexpr const char* kNetworkName = "House Ads";

  void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
  void Initialize(std::function<void(const SdkConfiguration&)> done) override;
  bool IsInitialized() const override { return initialized_; }
  const SdkConfiguration& Configuration() const override { return configuration_; }
  void SetHasUserConsent(bool consent) override { consent_ = consent; }
  bool HasUserConsent() const { return consent_; }

  void LoadInterstitial(const std::string& unit) override { Load(AdKind::Interstitial, unit); }
  bool IsInterstitialReady(const std::string& unit) const override { return IsReady(AdKind::Interstitial, unit); }
  void ShowInterstitial(const std::string& unit, const std::string& placement) override { Show(AdKind::Interstitial, unit, placement); }
  void LoadRewardedAd(const std::string& unit) override { Load(AdKind::Rewarded, unit); }
  bool IsRewardedAdReady(const std::string& unit) const override { return IsReady(AdKind::Rewarded, unit); }
  void ShowRewardedAd(const std::string& unit, const std::string& placement) override { Show(AdKind::Rewarded, unit, placement); }
  void LoadAppOpenAd(const std::string& unit) override { Load(AdKind::AppOpen, unit); }
  bool IsAppOpenAdReady(const std::string& unit) const override { return IsReady(AdKind::AppOpen, unit); }
  // The interface gives app-open ads no placement, so their infos carry an empty one.
  void ShowAppOpenAd(const std::string& unit) override { Show(AdKind::AppOpen, unit, {}); }

  void CreateBanner(const std::string& unit, AdPosition position) override;
  void SetBannerBackgroundColor(const std::string& unit, engine::Color color) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  bool IsBannerShowing(const std::string& unit) const override;

  void CreateMRec(const std::string& unit, AdPosition position) override;
  void ShowMRec(const std::string& unit) override;
  void UpdateMRecPosition(const std::string& unit, float x, float y) override;
  void HideMRec(const std::string& unit) override;
  bool IsMRecShowing(const std::string& unit) const override;

  float ScreenDensity() const override;

  // Loads started, for tests.
  int loadsStarted = 0;

 private:
  // A load goes from Empty to Loading, then to Ready, or back to Empty without a fill. A show
  // leaves Ready for Empty, moves on to Showing if it is accepted, and returns to Empty once the
  // ad closes.
  enum class State { Empty, Loading, Ready, Showing };
  struct FullScreenUnit {
    State state = State::Empty;
  };
  // Keeps what the caller asked for next to the strip itself, because requests may arrive before
  // the strip exists.
  struct ViewUnit {
    AdPosition position = AdPosition::BottomCenter;
    engine::Color background = engine::Color::White();
    bool loaded = false;
    bool wanted = true;       // banners show themselves once loaded; MRECs wait for ShowMRec
    float x = -1, y = -1;     // MREC position in dp; negative: from `position`
    uint64_t generation = 0;  // a newer create replaces a load in flight
    engine::Handle<HouseAdStrip> view;
  };

  FullScreenAdEvents& EventsOf(AdKind kind);
  // Adds the unit if it is missing, unlike IsReady, which only looks.
  FullScreenUnit& UnitOf(AdKind kind, const std::string& unit);
  AdInfo Info(AdKind kind, const std::string& unit, const std::string& placement = {}, bool paid = false) const;
  void Load(AdKind kind, const std::string& unit);
  bool IsReady(AdKind kind, const std::string& unit) const;
  void Show(AdKind kind, const std::string& unit, const std::string& placement);
  void CreateView(AdKind kind, const std::string& unit, AdPosition position);
  void RefreshView(AdKind kind, const std::string& unit);

  std::string sdkKey_;
  bool consent_ = false;
  bool initialized_ = false;
  // True while the start is scheduled, so a second Initialize does not schedule another.
  bool initializing_ = false;
  SdkConfiguration configuration_;
  // The kind is part of the key, so one identifier used for two kinds gives two independent units.
  std::map<std::pair<AdKind, std::string>, FullScreenUnit> fullScreen_;
  std::map<std::pair<AdKind, std::string>, ViewUnit> views_;
};

}  // namespace platform
