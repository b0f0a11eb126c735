/*
 * Serves app-open ads and banners as house-ad views, with LocalAdServer supplying the clock, the
 * fill decision and the full-screen slot. Starting and loading become timed jobs on that server,
 * and results come back from those jobs rather than from inside the call. Ads and banners capture
 * themselves weakly in their jobs, so dropping the last shared_ptr also silences whatever is still
 * queued. App-open loads need Initialize to have finished; creating and loading a banner does not
 * check it.
 */
#include "platform/ads/LocalAdNetworkService.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "platform/ads/HouseAdViews.h"
#include "platform/ads/LocalAdServer.h"

#include <algorithm>

namespace platform {
namespace {

LocalAdServer& Server() { return LocalAdServer::Get(); }

class LocalAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<LocalAppOpenAd> {
 public:
  explicit LocalAppOpenAd(std::string unit) : unit_(std::move(unit)) {}
  // Nothing sets shown_ back to false, so one loaded ad is good for one showing.
  bool CanShowAd() const override { return !shown_ && !destroyed_; }
  std::string ResponseInfo() const override { return "house ad for " + unit_; }
  void Destroy() override { destroyed_ = true; }

  void Show() override {
    std::weak_ptr<LocalAppOpenAd> weak = weak_from_this();
    // Queues an event on this ad with no delay, so handlers run from the server's job pass after
    // Show has returned, and not at all if the ad is gone by then. The lambda holds its weak
    // pointer by value, which lets the screen's callbacks below keep copies of it after this call
    // ends.
    auto later = [weak](auto fn) {
      Server().Schedule(0, [weak, fn] {
        if (auto self = weak.lock()) fn(*self);
      });
    };
    // A refusal leaves shown_ untouched, so an ad turned away because another one is on screen can
    // be shown later.
    if (!CanShowAd() || Server().settings().FailsShow(AdKind::AppOpen) || Server().IsFullScreenShowing()) {
      later([](LocalAppOpenAd& ad) { ad.OnAdFullScreenContentFailed.Raise({-23, "the app open ad failed to show"}); });
      return;
    }
    shown_ = true;
    LocalAdServer::FullScreenCallbacks callbacks;
    callbacks.clicked = [later] { later([](LocalAppOpenAd& ad) { ad.OnAdClicked.Raise(); }); };
    callbacks.closed = [later] { later([](LocalAppOpenAd& ad) { ad.OnAdFullScreenContentClosed.Raise(); }); };
    Server().ShowFullScreen(AdKind::AppOpen, std::move(callbacks));
    // The revenue is read now and copied into the job, so the reported value is the one in force
    // when the ad went up.
    AdValue value{Server().settings().RevenueMicros(AdKind::AppOpen), "USD"};
    // One job raises all three, which fixes their order. A click or close is queued later, and the
    // server runs jobs by due time and then by order number, so neither can overtake the opened
    // event.
    later([value](LocalAppOpenAd& ad) {
      ad.OnAdFullScreenContentOpened.Raise();
      ad.OnAdImpressionRecorded.Raise();
      ad.OnAdPaid.Raise(value);
    });
  }

 private:
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class LocalBannerView : public BannerView, public std::enable_shared_from_this<LocalBannerView> {
 public:
  LocalBannerView(std::string unit, AdSize size, AdPosition position) : unit_(std::move(unit)), size_(size), position_(position) {}
  ~LocalBannerView() override { DropView(); }

  void LoadAd(const AdRequest& request) override {
    const std::string* edge = request.Extra("collapsible");
    // Only the exact values "top" and "bottom" count; without the extra, edge is null and the
    // banner is a plain one. The value does not move the banner, which stays at position_.
    collapsible_ = edge && (*edge == "top" || *edge == "bottom");
    // The newest load wins. After two quick calls the first job holds 1 while generation_ is 2, so
    // it returns without raising an event and only the second can build a strip.
    uint64_t generation = ++generation_;
    std::weak_ptr<LocalBannerView> weak = weak_from_this();
    Server().Schedule(Server().settings().loadSeconds, [weak, generation] {
      // Holding self also keeps the view alive through Loaded, even if an event handler drops the
      // last outside reference.
      auto self = weak.lock();
      if (!self || self->destroyed_ || self->generation_ != generation) return;
      self->Loaded();
    });
  }
  void Show() override {
    // Remembered even when there is no strip yet: Loaded applies it to the strip it builds.
    hidden_ = false;
    if (HouseAdStrip* s = view_.Get()) s->SetShown(true);
  }
  void Hide() override {
    hidden_ = true;
    if (HouseAdStrip* s = view_.Get()) s->SetShown(false);
  }
  void Destroy() override {
    destroyed_ = true;
    DropView();
  }
  bool IsCollapsed() const override {
    HouseAdStrip* s = view_.Get();
    // With no strip, or one that cannot collapse, the answer is true; false means an enlarged
    // banner is up.
    return !s || !s->collapsible || s->collapsed;
  }
  std::string ResponseInfo() const override { return std::string("house banner for ") + unit_ + (collapsible_ ? " (collapsible)" : ""); }

 private:
  void Loaded() {
    // The fill is checked before DropView, so a refresh that brings no ad leaves the previous
    // strip on screen.
    if (!Server().Fills(AdKind::Banner)) {
      OnBannerAdLoadFailed.Raise({3, "No fill."});
      return;
    }
    DropView();
    HouseAdStrip* strip =
        HouseAdStrip::BuildBanner(HouseAdCreatives::Next(), position_, size_.height, collapsible_, engine::Color::White());
    view_ = strip;
    strip->SetShown(!hidden_);
    OnBannerAdLoaded.Raise();
    OnAdPaid.Raise({Server().settings().RevenueMicros(AdKind::Banner), "USD"});
  }
  void DropView() {
    if (HouseAdStrip* s = view_.Get()) engine::Destroy(s->gameObject());
    view_.Reset();
  }
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  bool collapsible_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  uint64_t generation_ = 0;
  engine::Handle<HouseAdStrip> view_;
};

}  // namespace

LocalAdNetworkService::LocalAdNetworkService() {
  engine::Engine::ApplicationPause().Add(this, [this](bool paused) {
    appStateChanged.Raise(paused ? AppState::Background : AppState::Foreground);
  });
}

// The subscription is keyed by this and its lambda uses this, so it has to end with the service.
LocalAdNetworkService::~LocalAdNetworkService() { engine::Engine::ApplicationPause().Remove(this); }

void LocalAdNetworkService::Initialize(std::function<void()> done) {
  if (initialized_ || initializing_) {
    // A call after the start gets its callback through a job as well, so it runs after Initialize
    // has returned, as on the first call.
    if (initialized_ && done) Server().Schedule(0, done);
    return;
  }
  initializing_ = true;
  Server().Schedule(Server().settings().initSeconds, [this, done] {
    initializing_ = false;
    // Set before done runs, so the callback can already load an app-open ad.
    initialized_ = true;
    engine::Log::Info("house ads: ad network service started");
    if (done) done();
  });
}

void LocalAdNetworkService::LoadAppOpenAd(const std::string& unit, const AdRequest& /*request*/, AppOpenLoaded done) {
  ++appOpenLoads;
  if (!initialized_) {
    Server().Schedule(0, [done] {
      if (done) done(nullptr, AdError{-1, "the service has not started"});
    });
    return;
  }
  // The fill is decided when the delay is over, not at the request. The callback gets either an ad
  // and no error, or a null ad with the error.
  Server().Schedule(Server().settings().loadSeconds, [unit, done] {
    if (!done) return;
    if (!Server().Fills(AdKind::AppOpen)) {
      done(nullptr, AdError{3, "No fill."});
      return;
    }
    done(std::make_shared<LocalAppOpenAd>(unit), std::nullopt);
  });
}

int LocalAdNetworkService::ScreenWidthDp() const {
  float d = HouseAdStrip::Density();
  // A 1080-pixel-wide screen at density 2.75 gives 392, the fraction being cut off. The test keeps
  // a zero density out of the division.
  return d > 0 ? static_cast<int>(engine::Camera::ScreenSize().x / d) : 360;
}

// A width of 392 gives 392 / 6 = 65; 240 gives 40, raised to 50; 600 gives 100, lowered to 90.
AdSize LocalAdNetworkService::AnchoredAdaptiveBannerSize(int width) const {
  // Adaptive banners are about a sixth of the width high, between 50 and 90 dp.
  return {width, std::clamp(width / 6, 50, 90)};
}

std::shared_ptr<BannerView> LocalAdNetworkService::CreateBannerView(const std::string& unit, AdSize size, AdPosition position) {
  return std::make_shared<LocalBannerView>(unit, size, position);
}

}  // namespace platform
