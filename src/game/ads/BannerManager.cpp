/*
 * Runs each banner request as a routine that tries the ad network first and falls back to the
 * mediation banner. The service callbacks only set answer flags, and the routine waits on those
 * flags, so the decisions are made in the routine and not inside a callback. A serial number ties
 * each callback to the request that made it. Whichever banner wins, the other one is hidden, so
 * that the two do not overlap.
 */
#include "game/ads/BannerManager.h"

#include "engine/Log.h"
#include "engine/Settings.h"
#include "game/ads/Ads.h"
#include "game/ads/TrackRevenueUtils.h"
#include "platform/ads/AdServices.h"

#include <unistd.h>

#include <chrono>
#include <random>

namespace game {
namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

// Seeded once from the system's entropy with one system call (std::random_device first asks the
// processor what it offers, which a virtual machine answers slowly).
uint64_t EntropySeed() {
  uint64_t seed = 0;
  // getentropy returns 0 on success; on failure the clock's tick count is the seed instead.
  if (getentropy(&seed, sizeof seed) != 0)
    seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return seed;
}

// A random (version 4) GUID in its standard text form. It only names a request, so it comes from the
// system's entropy rather than the game's seeded generator, whose sequence battles depend on.
std::string NewGuid() {
  static std::mt19937_64 gen{EntropySeed()};
  uint64_t a = gen(), b = gen();
  // The masks clear a field before setting it. Bits 12 to 15 of a become 4, the first digit of the
  // third group; the top two bits of b become binary 10, so the fourth group starts with 8, 9, a
  // or b.
  a = (a & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;  // version 4
  b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // variant 1
  // a fills the first three groups (8 + 4 + 4 hex digits) and b the last two (4 + 12), so all 128
  // bits are printed, zero-padded to a fixed length.
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff, a & 0xffff, b >> 48,
                     b & 0xffffffffffffULL);
}
}  // namespace

void BannerManager::Init() {
  // An id that was set beforehand wins over the settings.
  if (bannerId.empty()) bannerId = engine::Settings::GetString("collapsibleBanner");
}

void BannerManager::RequestBanner(bool forceMAx) {
  ++requestCount;
  lastForceMax = forceMAx;
  if (!testDevices.empty()) platform::AdServices::Network().SetTestDeviceIds(testDevices);
  if (initRoutine) StopRoutine(initRoutine);
  // Stopping the routine does not cancel callbacks already handed to a service. The serial must
  // change before the new routine starts, because the routine copies it: after a second request,
  // an answer carrying serial 1 no longer matches 2 and is dropped.
  ++serial_;
  initRoutine = StartRoutine(IE_Request(forceMAx));
}

engine::Routine BannerManager::IE_Request(bool forceMAx) {
  if (!Ads::EnableCollapseBanner || forceMAx) {
    // The view is hidden but kept, and isLoadedBannerAdmob stays true, so Show can bring it back.
    if (_bannerView && isLoadedBannerAdmob) _bannerView->Hide();
    co_await IE_RequestMax();
    co_return;
  }
  co_await IE_RequestAdmob();
  if (isLoadedBannerAdmob) {
    Ads::Instance()->HideBanner();
    lastBannerKind = "collapsible";
    co_return;
  }
  co_await IE_RequestMax();
}

engine::Routine BannerManager::IE_RequestAdmob() {
  isLoadedBannerAdmob = false;
  // The flags must be cleared before LoadBanner, which can answer before it returns when no view
  // could be created. Clearing them afterwards would lose that answer and the wait below would
  // never end.
  admobAnswered_ = admobLoaded_ = false;
  engine::Handle<BannerManager> self(this);
  const int serial = serial_;
  LoadBanner(usingTestID ? TestID : bannerId, [self, serial](bool loaded) {
    BannerManager* m = self.Get();
    if (!m || m->serial_ != serial) return;
    m->admobAnswered_ = true;
    m->admobLoaded_ = loaded;
  });
  co_await engine::Wait::Until([this] { return admobAnswered_; });
  // Copied only once the answer is in, so IsReady stays false during the load.
  isLoadedBannerAdmob = admobLoaded_;
  if (isLoadedBannerAdmob && hideOnLoaded && _bannerView) _bannerView->Hide();
}

engine::Routine BannerManager::IE_RequestMax() {
  maxAnswered_ = false;
  engine::Handle<BannerManager> self(this);
  const int serial = serial_;
  // The result is ignored: a failed load ends the wait too, as there is no further banner to fall
  // back on.
  Ads::Instance()->RequestBanner([self, serial](bool) {
    BannerManager* m = self.Get();
    if (m && m->serial_ == serial) m->maxAnswered_ = true;
  });
  co_await engine::Wait::Until([this] { return maxAnswered_; });
  lastBannerKind = "mediation";
}

void BannerManager::LoadBanner(const std::string& id, std::function<void(bool)> complete) {
  engine::Log::Info("Creating banner view: " + id);
  if (_bannerView) {
    _bannerView->Destroy();
    _bannerView.reset();
  }
  engine::Log::Info("load banner id: " + id);
  platform::AdNetworkService& network = platform::AdServices::Network();
  platform::AdSize size = network.AnchoredAdaptiveBannerSize(network.ScreenWidthDp());
  _bannerView = network.CreateBannerView(id, size, adPosition);
  // Without a view no load event can ever come, so the failure is reported here to let the waiting
  // routine go on.
  if (!_bannerView) {
    if (complete) complete(false);
    return;
  }
  platform::AdRequest request;
  engine::Log::Info("banner useCollapse");
  // Positions other than top centre and bottom centre send an empty edge.
  const char* edge = adPosition == platform::AdPosition::TopCenter      ? "top"
                     : adPosition == platform::AdPosition::BottomCenter ? "bottom"
                                                                        : "";
  request.extras.emplace_back("collapsible", edge);
  request.extras.emplace_back("collapsible_request_id", NewGuid());
  platform::BannerView* view = _bannerView.get();
  view->LoadAd(request);
  // The handler is stored on the view itself, so it holds a plain pointer; a shared_ptr here would
  // make the view keep itself alive.
  view->OnBannerAdLoaded.Add(this, [view, complete] {
    engine::Log::Info("Banner view loaded an ad with response : " + view->ResponseInfo());
    if (complete) complete(true);
  });
  view->OnBannerAdLoadFailed.Add(this, [complete](const platform::AdError& error) {
    engine::Log::Error("Banner view failed to load an ad with error : " + error.message);
    if (complete) complete(false);
  });
  view->OnAdPaid.Add(this, [](const platform::AdValue& value) {
    TrackRevenueUtils::SendRevenueAdmobOpenAdToAppFlyer(value);
    TrackRevenueUtils::SendAdmodValueToFirebase(value);
  });
}

void BannerManager::Show() {
  engine::Log::Info(std::string("Show Banner: ") + TrueFalse(isLoadedBannerAdmob));
  if (IsReady()) _bannerView->Show();
}

void BannerManager::HideBanner() {
  engine::Log::Info(std::string("Hide Banner: ") + TrueFalse(isLoadedBannerAdmob));
  if (!_bannerView) return;
  if (isLoadedBannerAdmob) _bannerView->Hide();
  Ads::Instance()->HideBanner();
}

}  // namespace game
