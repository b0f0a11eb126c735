#pragma once
// The one entry point for full-screen ads, and the owner of the mediation service's banner and MREC.
// It starts the mediation service on its first frame, keeps one interstitial and one rewarded video
// loaded (a failed load retries after 2^min(6, n) s of game time), holds interstitials back for
// CappingTime s of game time after the last one closed (the first of a run is free), pauses the game
// while a full-screen ad is on screen and forwards every paid impression to TrackRevenueUtils.
// Completions never run inside a service event: the interstitial's runs on the first frame after the
// ad closed, a video's on the first frame after the reward was granted.
#include "engine/Event.h"
#include "engine/Math.h"
#include "game/foundation/LazySingleton.h"
#include "platform/ads/AdTypes.h"

#include <functional>
#include <limits>
#include <string>

namespace game {

class Ads : public foundation::LazySingleton<Ads> {
 public:
  // Master switch: when false, interstitials are skipped and videos pay at once.
  static inline bool ActiveAds = true;
  // Least game time between one interstitial's close and the next show; remote "AdsTime".
  static inline float CappingTime = 45;
  // Remote "EnableCollapseBanner".
  static inline bool EnableCollapseBanner = true;
  static inline bool IsMrectLoaded = false;
  static inline engine::Event<> OnMRectLoaded;
  static inline bool adsInitedComplete = false;

  // From settings.json ("adsSdkKey", "interstitial", "rewarded", "banner", "mrec").
  std::string APP_KEY;
  std::string intersititialAdUnitId, rewardAdUnitID, bannerAdUnitId, mrecAdUnitId;

  bool initedAds = false;
  bool firstLoaded = false;
  float showFullCountTime = std::numeric_limits<float>::infinity();
  std::function<void()> interstitialCompleteCallback;
  bool requestCallBackIntersititial = false;
  std::function<void()> rewardCompleteCallback;
  bool rewarded = false;
  std::string rewardPlacement;
  int retryAttempt = 0;
  int retryAttemptReward = 0;
  bool isShowingIntersititial = false;
  bool isShowingReward = false;
  bool IsShowingFullAds() const { return isShowingIntersititial || isShowingReward; }
  std::function<void(bool)> bannerLoadCompleteCallback;

  void ShowInterstitial(std::function<void()> complete, const std::string& placemancet);
  void ShowVideoReward(std::function<void()> complete, const std::string& placement);
  bool IsReadyInter() const;
  // The consent check's answer: may ads be personalised. Passed on to the mediation service.
  void UpdateConsent(bool isConsent);
  bool consent = false;
  void RequestBanner(std::function<void(bool)> complete);
  void ShowBanner();
  void HideBanner();
  // (x, y): the MREC's top-left corner in density-independent units.
  void ShowMRect(engine::Vec2 pos);
  void HideMRect();

  void Initialize();
  void LoadAds();
  void LoadInterstitial();
  void LoadRewardedAd();
  void InitializeMRecAds();

  // Seconds of game time until a scheduled load retry, or a negative number when none is scheduled.
  float InterstitialRetryIn() const { return retryInterstitialIn; }
  float RewardedRetryIn() const { return retryRewardedIn; }
  // 2^min(6, n) seconds: the wait before the load after the n-th failure in a row.
  static float RetryDelay(int failures);

  // Counts kept for the headless tools and tests.
  int interstitialRequests = 0;
  int rewardRequests = 0;
  std::string lastPlacement;

  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Subscribe();
  float retryInterstitialIn = -1;
  float retryRewardedIn = -1;
};

}  // namespace game
