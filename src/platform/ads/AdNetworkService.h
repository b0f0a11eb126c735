#pragma once
// The ad-network service: app-open ads and (collapsible) banner views, plus the app's foreground and
// background notifications. A phone back end would wrap its ad-network SDK behind this; on the desktop
// LocalAdNetworkService serves house ads. Callbacks and events run on the main thread, after the frame's
// OnUpdate pass.
#include "engine/Event.h"
#include "engine/Math.h"
#include "platform/ads/AdTypes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class AppState { Foreground, Background };

// One loaded app-open ad. It is owned by whoever loaded it; the service only keeps a weak reference.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  // Loaded, not yet shown, not destroyed.
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  virtual std::string ResponseInfo() const = 0;

  engine::Event<AdValue> OnAdPaid;
  engine::Event<> OnAdImpressionRecorded;
  engine::Event<> OnAdClicked;
  engine::Event<> OnAdFullScreenContentOpened;
  engine::Event<> OnAdFullScreenContentClosed;
  engine::Event<AdError> OnAdFullScreenContentFailed;
};

// Width and height in density-independent units.
struct AdSize {
  int width = 320;
  int height = 50;
};

// One banner view at the screen edge. A request with the extra "collapsible" ("top" or "bottom") opens
// enlarged and offers a collapse button; a new request id makes it a new collapsible request.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual bool IsCollapsed() const = 0;
  virtual std::string ResponseInfo() const = 0;

  engine::Event<> OnBannerAdLoaded;
  engine::Event<AdError> OnBannerAdLoadFailed;
  engine::Event<AdValue> OnAdPaid;
};

class AdNetworkService {
 public:
  virtual ~AdNetworkService() = default;
  using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

  virtual void Initialize(std::function<void()> done) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
  // The answer comes later, with an ad or an error (never both).
  virtual void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AppOpenLoaded done) = 0;
  // The anchored adaptive size for the current orientation at the given width (dp).
  virtual AdSize AnchoredAdaptiveBannerSize(int width) const = 0;
  virtual int ScreenWidthDp() const = 0;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) = 0;

  // The app went to the background or came back (a desktop window losing and regaining focus).
  engine::Event<AppState> appStateChanged;
};

}  // namespace platform
