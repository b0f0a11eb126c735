#pragma once
// The ad-network service on the desktop: app-open ads and banner views served as house ads by
// LocalAdServer, and the app's foreground/background notifications taken from the engine's
// ApplicationPause event (the window losing and regaining focus).
#include "platform/ads/AdNetworkService.h"

namespace platform {

class LocalAdNetworkService : public AdNetworkService {
 public:
  LocalAdNetworkService();
  ~LocalAdNetworkService() override;

  void Initialize(std::function<void()> done) override;
  bool IsInitialized() const override { return initialized_; }
  void SetTestDeviceIds(const std::vector<std::string>& ids) override { testDeviceIds = ids; }
  void LoadAppOpenAd(const std::string& unit, const AdRequest& request, AppOpenLoaded done) override;
  AdSize AnchoredAdaptiveBannerSize(int width) const override;
  int ScreenWidthDp() const override;
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unit, AdSize size, AdPosition position) override;

  std::vector<std::string> testDeviceIds;
  int appOpenLoads = 0;

 private:
  bool initialized_ = false;
  bool initializing_ = false;
};

}  // namespace platform
