/*
 * Serves house ads by scheduling load results and event raises on the shared LocalAdServer, so
 * listeners hear an outcome later and not from inside their own call. Full-screen ads go through
 * Load, IsReady and Show, which share one state per kind and unit; banners and MRECs go through
 * CreateView and RefreshView, which share one record per kind and unit. Full-screen loads need
 * Initialize to have finished, while a view created early only waits longer. Scheduled steps look
 * their unit up again by key, so they act on its state at that time.
 */
#include "platform/ads/LocalMediationService.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "platform/ads/HouseAdViews.h"
#include "platform/ads/LocalAdServer.h"

namespace platform {
namespace {
LocalAdServer& Server() { return LocalAdServer::Get(); }
constexpr int kBannerHeightDp = 60;
constexpr float kMrecWidthDp = 300;
}  // namespace

void LocalMediationService::Initialize(std::function<void(const SdkConfiguration&)> done) {
  if (initialized_ || initializing_) {
    // A repeat call starts no second timer. After the start it still answers through the
    // scheduler, with the configuration stored by the first call.
    if (initialized_ && done) Server().Schedule(0, [this, done] { done(configuration_); });
    return;
  }
  initializing_ = true;
  // Both flags change inside the step, so IsInitialized stays false for initSeconds. The country
  // code is filled in before `done` runs, so the callback can read it.
  Server().Schedule(Server().settings().initSeconds, [this, done] {
    initializing_ = false;
    initialized_ = true;
    configuration_.countryCode = Server().settings().countryCode;
    engine::Log::Info("house ads: mediation service started");
    if (done) done(configuration_);
  });
}

FullScreenAdEvents& LocalMediationService::EventsOf(AdKind kind) {
  if (kind == AdKind::Rewarded) return rewardedEvents;
  if (kind == AdKind::AppOpen) return appOpenEvents;
  return interstitialEvents;
}

LocalMediationService::FullScreenUnit& LocalMediationService::UnitOf(AdKind kind, const std::string& unit) {
  // operator[] adds an Empty unit on first use. References into a std::map survive later
  // insertions, so callers can hold this one.
  return fullScreen_[{kind, unit}];
}

AdInfo LocalMediationService::Info(AdKind kind, const std::string& unit, const std::string& placement, bool paid) const {
  AdInfo info;
  info.adUnitIdentifier = unit;
  info.adFormat = AdFormatLabel(kind);
  info.networkName = kNetworkName;
  info.placement = placement;
  // Micros are millionths: 12500 gives 0.0125. Unpaid infos keep AdInfo's default revenue.
  if (paid) info.revenue = static_cast<double>(Server().settings().RevenueMicros(kind)) / 1e6;
  return info;
}

void LocalMediationService::Load(AdKind kind, const std::string& unit) {
  FullScreenUnit& u = UnitOf(kind, unit);
  // A unit that is loading, ready or showing is left alone, so repeated loads neither stack timers
  // nor replace a ready ad.
  if (u.state != State::Empty) return;
  // Counted after the duplicate check but before the start check, so a load that fails for being
  // too early still counts.
  ++loadsStarted;
  if (!initialized_) {
    // The unit stays Empty here, so the same load can be tried again after the start.
    Server().Schedule(0, [this, kind, unit] { EventsOf(kind).loadFailed.Raise({-1, "the service has not started"}, Info(kind, unit)); });
    return;
  }
  u.state = State::Loading;
  Server().Schedule(Server().settings().loadSeconds, [this, kind, unit] {
    FullScreenUnit& v = UnitOf(kind, unit);
    if (v.state != State::Loading) return;
    if (Server().Fills(kind)) {
      // The state changes before the event is raised, so a handler that calls Show at once finds
      // the ad ready.
      v.state = State::Ready;
      EventsOf(kind).loaded.Raise(Info(kind, unit));
    } else {
      v.state = State::Empty;
      EventsOf(kind).loadFailed.Raise({204, "No fill"}, Info(kind, unit));
    }
  });
}

bool LocalMediationService::IsReady(AdKind kind, const std::string& unit) const {
  auto it = fullScreen_.find({kind, unit});
  return it != fullScreen_.end() && it->second.state == State::Ready;
}

void LocalMediationService::Show(AdKind kind, const std::string& unit, const std::string& placement) {
  FullScreenUnit& u = UnitOf(kind, unit);
  AdInfo info = Info(kind, unit, placement);
  auto fail = [this, kind, info](AdError error) {
    Server().Schedule(0, [this, kind, info, error] { EventsOf(kind).displayFailed.Raise(error, info); });
  };
  // Tested before the ad is used up: a show during a load fails but leaves that load running.
  if (u.state != State::Ready) return fail({-24, "no ad is ready to show"});
  u.state = State::Empty;  // a failed or finished show uses the ad up
  if (Server().settings().FailsShow(kind)) return fail({-23, "the ad failed to display"});
  if (Server().IsFullScreenShowing()) return fail({-23, "another ad is on screen"});
  // Showing makes Load ignore this unit until the closed step below sets it to Empty.
  u.state = State::Showing;
  LocalAdServer::FullScreenCallbacks callbacks;
  callbacks.clicked = [this, kind, info] { Server().Schedule(0, [this, kind, info] { EventsOf(kind).clicked.Raise(info); }); };
  callbacks.rewardEarned = [this, kind, info] {
    Server().Schedule(0, [this, kind, info] { EventsOf(kind).rewardReceived.Raise(info); });
  };
  callbacks.closed = [this, kind, unit, info] {
    Server().Schedule(0, [this, kind, unit, info] {
      // Emptied before hidden is raised, so a handler that loads the next ad at once is not turned
      // away by Load's state check.
      UnitOf(kind, unit).state = State::Empty;
      EventsOf(kind).hidden.Raise(info);
    });
  };
  Server().ShowFullScreen(kind, std::move(callbacks));
  AdInfo paid = Info(kind, unit, placement, true);
  // One step raises both events, which fixes their order: displayed, then revenuePaid.
  Server().Schedule(0, [this, kind, info, paid] {
    EventsOf(kind).displayed.Raise(info);
    EventsOf(kind).revenuePaid.Raise(paid);
  });
}

// --- banner and MREC ------------------------------------------------------------------------------------

void LocalMediationService::CreateView(AdKind kind, const std::string& unit, AdPosition position) {
  // Creating a unit again reuses its record: the old strip goes, while a background or MREC
  // position set earlier stays.
  ViewUnit& v = views_[{kind, unit}];
  if (HouseAdStrip* old = v.view.Get()) engine::Destroy(old->gameObject());
  v.view.Reset();
  v.loaded = false;
  v.position = position;
  v.wanted = kind == AdKind::Banner;
  // The step below keeps this number. Two quick creates give 1 and 2; the first step then finds 2
  // in the record and returns, so only the second builds a strip.
  uint64_t generation = ++v.generation;
  ViewAdEvents& events = kind == AdKind::Banner ? bannerEvents : mrecEvents;
  // A view created before the service started loads once it has.
  float delay = Server().settings().loadSeconds + (initialized_ ? 0 : Server().settings().initSeconds);
  Server().Schedule(delay, [this, kind, unit, generation, &events] {
    ViewUnit& w = views_[{kind, unit}];
    if (w.generation != generation) return;
    if (!Server().Fills(kind)) {
      events.loadFailed.Raise({204, "No fill"}, Info(kind, unit));
      return;
    }
    w.loaded = true;
    const HouseAdCreative& creative = HouseAdCreatives::Next();
    // Position and background are read from the record at this point, so a colour set while the
    // load was in flight is used.
    HouseAdStrip* strip = kind == AdKind::Banner ? HouseAdStrip::BuildBanner(creative, w.position, kBannerHeightDp, false, w.background)
                                                 : HouseAdStrip::BuildMrec(creative);
    w.view = strip;
    AdInfo info = Info(kind, unit);
    strip->onClicked = [this, kind, unit] { engine::Log::Info("house ads: " + std::string(AdKindName(kind)) + " clicked"); };
    // Applies what was asked during the load, such as HideBanner, before listeners hear of the
    // view.
    RefreshView(kind, unit);
    events.loaded.Raise(info);
    // A banner is paid when it is first seen; the MREC when it is shown.
    if (kind == AdKind::Banner && w.wanted) events.revenuePaid.Raise(Info(kind, unit, {}, true));
  });
}

void LocalMediationService::RefreshView(AdKind kind, const std::string& unit) {
  auto it = views_.find({kind, unit});
  if (it == views_.end()) return;
  ViewUnit& v = it->second;
  HouseAdStrip* strip = v.view.Get();
  // Without a strip the values wait in the record until CreateView's step calls this again.
  if (!strip) return;
  if (kind == AdKind::Mrec) {
    float d = HouseAdStrip::Density();
    // A screen 1080 pixels wide at density 3 is 360 dp, which puts the 300 dp MREC at x = 30. The
    // test avoids dividing by a density of 0.
    float screenWidthDp = d > 0 ? engine::Camera::ScreenSize().x / d : 0;
    float x = v.x >= 0 ? v.x : (screenWidthDp - kMrecWidthDp) * 0.5f;
    float y = v.y >= 0 ? v.y : 0;
    strip->PlaceMrec(x, y);
  }
  strip->SetShown(v.wanted);
}

void LocalMediationService::CreateBanner(const std::string& unit, AdPosition position) { CreateView(AdKind::Banner, unit, position); }

void LocalMediationService::SetBannerBackgroundColor(const std::string& unit, engine::Color color) {
  // Stored for the next strip to be built; one already on screen is not recoloured. operator[]
  // lets the colour be set before CreateBanner.
  views_[{AdKind::Banner, unit}].background = color;
}

void LocalMediationService::ShowBanner(const std::string& unit) {
  auto it = views_.find({AdKind::Banner, unit});
  if (it == views_.end()) return;
  it->second.wanted = true;
  RefreshView(AdKind::Banner, unit);
}

void LocalMediationService::HideBanner(const std::string& unit) {
  auto it = views_.find({AdKind::Banner, unit});
  if (it == views_.end()) return;
  it->second.wanted = false;
  RefreshView(AdKind::Banner, unit);
}

bool LocalMediationService::IsBannerShowing(const std::string& unit) const {
  auto it = views_.find({AdKind::Banner, unit});
  return it != views_.end() && it->second.wanted && it->second.view;
}

void LocalMediationService::CreateMRec(const std::string& unit, AdPosition position) { CreateView(AdKind::Mrec, unit, position); }

void LocalMediationService::ShowMRec(const std::string& unit) {
  auto it = views_.find({AdKind::Mrec, unit});
  if (it == views_.end()) return;
  // Taken before `wanted` changes, so a second ShowMRec in a row adds no revenue.
  bool wasShown = it->second.wanted && it->second.view;
  it->second.wanted = true;
  RefreshView(AdKind::Mrec, unit);
  if (!wasShown && it->second.view) {
    AdInfo paid = Info(AdKind::Mrec, unit, {}, true);
    Server().Schedule(0, [this, paid] { mrecEvents.revenuePaid.Raise(paid); });
  }
}

void LocalMediationService::UpdateMRecPosition(const std::string& unit, float x, float y) {
  ViewUnit& v = views_[{AdKind::Mrec, unit}];
  // Clamping to 0 keeps a given position apart from the -1 that marks one never set.
  v.x = x < 0 ? 0 : x;
  v.y = y < 0 ? 0 : y;
  RefreshView(AdKind::Mrec, unit);
}

void LocalMediationService::HideMRec(const std::string& unit) {
  auto it = views_.find({AdKind::Mrec, unit});
  if (it == views_.end()) return;
  it->second.wanted = false;
  RefreshView(AdKind::Mrec, unit);
}

bool LocalMediationService::IsMRecShowing(const std::string& unit) const {
  auto it = views_.find({AdKind::Mrec, unit});
  return it != views_.end() && it->second.wanted && it->second.view;
}

float LocalMediationService::ScreenDensity() const { return HouseAdStrip::Density(); }

}  // namespace platform
