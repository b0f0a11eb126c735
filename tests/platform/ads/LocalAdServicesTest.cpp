// The local ad services on their own: fill, latency, injected failures, the reward only at a video's end,
// the views they put on screen, their settings and the revenue table.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "platform/ads/AdServiceSettings.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/LocalAdServer.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::AdKind;

// Drives the local ad services on a headless engine and checks what they report, show, read from
// settings and store. A test sets the server's settings first, then calls Listen and Start, loads
// an ad, runs frames past its latency, shows it and closes it. The callbacks add short texts to
// the shared events list, which the tests compare with the expected order. Reports arrive with a
// later frame, so a frame has to run between an action and the check of its event.
class LocalAdsTest : public testsupport::EngineTest {
 protected:
  // A reference to the running server's own settings, so a change made through it applies without
  // a restart.
  static platform::AdServiceSettings& Service() { return platform::LocalAdServer::Get().settings(); }
  static platform::MediationService& Mediation() { return platform::AdServices::Mediation(); }
  // What the mediation service reported, in order.
  void Listen() {
    auto& inter = Mediation().interstitialEvents;
    inter.loaded.Add(this, [this](platform::AdInfo) { events.push_back("loaded"); });
    inter.loadFailed.Add(this, [this](platform::AdError e, platform::AdInfo) { events.push_back("failed " + std::to_string(e.code)); });
    inter.displayed.Add(this, [this](platform::AdInfo) { events.push_back("displayed"); });
    inter.displayFailed.Add(this, [this](platform::AdError, platform::AdInfo) { events.push_back("display failed"); });
    inter.hidden.Add(this, [this](platform::AdInfo) { events.push_back("hidden"); });
    // std::to_string writes six decimals, so a revenue of 0.012 is recorded as "paid 0.012000".
    inter.revenuePaid.Add(this, [this](platform::AdInfo i) { events.push_back("paid " + std::to_string(i.revenue)); });
    auto& video = Mediation().rewardedEvents;
    // For videos only the reward and the close are recorded, so the last entry is enough to tell
    // how far one got.
    video.rewardReceived.Add(this, [this](platform::AdInfo) { events.push_back("reward"); });
    video.hidden.Add(this, [this](platform::AdInfo) { events.push_back("video hidden"); });
  }
  void Start() {
    bool started = false;
    Mediation().Initialize([&](const platform::SdkConfiguration&) { started = true; });
    for (int i = 0; i < 60 && !started; ++i) Frames(1);
    // A failed ASSERT leaves only this function, not the test that called it.
    ASSERT_TRUE(started);
  }
  std::vector<std::string> events;
};

TEST_F(LocalAdsTest, ALoadTakesItsLatencyAndAShowReportsDisplayRevenueAndClose) {
  Listen();
  Start();
  EXPECT_EQ(Mediation().Configuration().countryCode, "US");
  Mediation().LoadInterstitial("unit");
  // Had this second call started a load of its own, a second "loaded" would turn up in the final
  // list.
  Mediation().LoadInterstitial("unit");  // one at a time
  // 0.8 s is 48 frames at 60 a second: the ad must not be ready after 47 and must be after 49,
  // which leaves a frame of slack on either side.
  Frames(47);
  EXPECT_FALSE(Mediation().IsInterstitialReady("unit"));
  Frames(2);
  EXPECT_TRUE(Mediation().IsInterstitialReady("unit")) << "0.8 s at 60 frames a second";
  Mediation().ShowInterstitial("unit", "inter");
  // The show has been called, but displayed and paid are reported only by the next frame, so the
  // last entry is still the load.
  EXPECT_TRUE(events.back() == "loaded") << "events wait for the frame";
  Frames(1);
  EXPECT_FALSE(Mediation().IsInterstitialReady("unit")) << "a show uses the ad up";
  ASSERT_TRUE(platform::LocalAdServer::Get().CloseFullScreenAd());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "displayed", "paid 0.012000", "hidden"}));
}

// One row of settings for the interstitial, with the complete list of events they must lead to, in
// order.
struct Injection {
  const char* name;
  int fill;
  bool failLoad, failShow;
  std::vector<std::string> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Injection. Without it a failing row would be printed as raw bytes.
void PrintTo(const Injection& i, std::ostream* os) { *os << i.name; }

class LocalAdsInjectionTest : public LocalAdsTest, public ::testing::WithParamInterface<Injection> {};

TEST_P(LocalAdsInjectionTest, SettingsDecideWhatALoadAndAShowDo) {
  const Injection& c = GetParam();
  // The arrays are indexed by the value of AdKind. Only the interstitial's entries change, and
  // they must be set before the load that reads them.
  Service().fillPercent[static_cast<size_t>(AdKind::Interstitial)] = c.fill;
  Service().failLoad[static_cast<size_t>(AdKind::Interstitial)] = c.failLoad;
  Service().failShow[static_cast<size_t>(AdKind::Interstitial)] = c.failShow;
  Listen();
  Start();
  Mediation().LoadInterstitial("unit");
  // One second outlasts the 0.8 s load, so its outcome is known before the show.
  engine::Engine::RunFor(1);
  // Called even when the load failed: showing an ad that is not there must report "display
  // failed", not stay silent.
  Mediation().ShowInterstitial("unit", "inter");
  Frames(1);
  // In three of the four rows no ad is on screen to close, so the result is not checked.
  platform::LocalAdServer::Get().CloseFullScreenAd();
  Frames(1);
  EXPECT_EQ(events, c.expected);
}

// The row's name becomes part of the test's name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Ads, LocalAdsInjectionTest,
    ::testing::Values(Injection{"NoFill", 0, false, false, {"failed 204", "display failed"}},
                      Injection{"LoadFails", 100, true, false, {"failed 204", "display failed"}},
                      Injection{"ShowFails", 100, false, true, {"loaded", "display failed"}},
                      Injection{"AllWell", 100, false, false, {"loaded", "displayed", "paid 0.012000", "hidden"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalAdsTest, AVideoEarnsItsRewardOnlyAtItsEnd) {
  Listen();
  Start();
  Mediation().LoadRewardedAd("video");
  engine::Engine::RunFor(1);
  Mediation().ShowRewardedAd("video", "video_item");
  // A video lasts 15 s by default: at 14.8 s nothing is earned yet, and the further 0.4 s brings
  // it to 15.2 s, past the end.
  engine::Engine::RunFor(14.8);
  EXPECT_TRUE(std::find(events.begin(), events.end(), "reward") == events.end());
  engine::Engine::RunFor(0.4);
  EXPECT_EQ(events.back(), "reward");
  platform::LocalAdServer::Get().CloseFullScreenAd();
  Frames(1);
  EXPECT_EQ(events.back(), "video hidden");
}

TEST_F(LocalAdsTest, ASeededRunWithAPartialFillRepeatsExactly) {
  auto run = [this] {
    Restart();
    // Seeded after Restart, because the engine's start is given a seed of its own (12345). Both
    // runs then draw from the same point.
    engine::Random::Seed(99);
    Service().fillPercent[static_cast<size_t>(AdKind::Interstitial)] = 50;
    std::vector<bool> fills;
    for (int i = 0; i < 20; ++i) fills.push_back(platform::LocalAdServer::Get().Fills(AdKind::Interstitial));
    return fills;
  };
  std::vector<bool> a = run(), b = run();
  EXPECT_EQ(a, b);
  // Equal runs alone would also pass if Fills gave one fixed answer, so both outcomes must occur.
  // The seed fixes the draws, so this cannot fail by chance.
  EXPECT_NE(std::count(a.begin(), a.end(), true), 0);
  EXPECT_NE(std::count(a.begin(), a.end(), false), 0);
}

TEST_F(LocalAdsTest, TheBannerShowsItselfOnceLoadedAndACollapsibleOneFolds) {
  Start();
  Mediation().CreateBanner("banner", platform::AdPosition::BottomCenter);
  engine::Engine::RunFor(1);
  EXPECT_TRUE(Mediation().IsBannerShowing("banner"));
  EXPECT_NE(engine::GameObject::Find("bannerCallToAction"), nullptr);

  platform::AdNetworkService& network = platform::AdServices::Network();
  auto view = network.CreateBannerView("collapsible", network.AnchoredAdaptiveBannerSize(network.ScreenWidthDp()),
                                       platform::AdPosition::BottomCenter);
  bool loaded = false;
  view->OnBannerAdLoaded.Add([&] { loaded = true; });
  view->LoadAd(platform::AdRequest{{{"collapsible", "bottom"}, {"collapsible_request_id", "1"}}});
  engine::Engine::RunFor(1);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(view->IsCollapsed()) << "a collapsible banner opens enlarged";
  engine::GameObject* collapse = engine::GameObject::Find("bannerCollapseButton");
  ASSERT_NE(collapse, nullptr);
  collapse->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(view->IsCollapsed());
  view->Destroy();
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("bannerCollapseButton"), nullptr);
}

TEST_F(LocalAdsTest, SettingsComeFromTheFileAndBadMembersKeepTheirDefaults) {
  std::filesystem::path file = dataDir / "settings.json";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // LoadFrom reads it.
  std::ofstream(file) << R"({"adsFillRewarded": 40, "adsFailShow": "interstitial, appopen, nonsense",
                            "adsVideoSeconds": 0, "adsCountryCode": "VN", "adsWatchAtOnce": true})";
  engine::Settings::LoadFrom(file);
  platform::AdServiceSettings s = platform::AdServiceSettings::FromSettings();
  // s is a copy, so the checks below still hold, and the file's settings do not carry over into
  // later tests.
  engine::Settings::Reset();
  EXPECT_EQ(s.Fill(AdKind::Rewarded), 40);
  // The file does not name this kind, so it keeps the default of 100.
  EXPECT_EQ(s.Fill(AdKind::Interstitial), 100);
  EXPECT_TRUE(s.FailsShow(AdKind::Interstitial));
  EXPECT_TRUE(s.FailsShow(AdKind::AppOpen));
  EXPECT_FALSE(s.FailsShow(AdKind::Rewarded));
  // An unknown name costs only itself: the two valid kinds in the same list still count.
  EXPECT_TRUE(log.Contains("names no ad kind: \"nonsense\"", engine::LogLevel::Warning));
  EXPECT_EQ(s.videoSeconds, 15) << "a video of no length is refused";
  EXPECT_TRUE(log.Contains("adsVideoSeconds", engine::LogLevel::Error));
  EXPECT_EQ(s.countryCode, "VN");
  EXPECT_TRUE(s.watchAtOnce);
}

TEST_F(LocalAdsTest, RevenueReportsKeepTheirOrderAndParametersInTheTable) {
  platform::LocalAttributionService attribution;
  attribution.LogAdRevenue({"applovinmax", platform::MediationNetwork::ApplovinMax, 0.5, "USD", {{"country", "US"}, {"ad_unit", "u"}}});
  attribution.LogAdRevenue({"admob", platform::MediationNetwork::GoogleAdMob, 1.25, "USD", {{"ad_unit", "openapp_admob"}}});
  auto stored = platform::LocalAttributionService::ReadAll(platform::LocalAttributionService::FilePath());
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].monetizationNetwork, "applovinmax");
  // Index 1 is ad_unit, as it was given. Sorted by name, country would stand here and the text
  // would be "US".
  EXPECT_EQ(stored[0].additionalParameters[1].second, "u");
  EXPECT_EQ(stored[1].mediationNetwork, platform::MediationNetwork::GoogleAdMob);
  EXPECT_DOUBLE_EQ(stored[1].revenue, 1.25);
  EXPECT_EQ(platform::LocalAttributionService::FilePath().parent_path(), dataDir);
}

// The service keeps its store open between reports: a run in another data folder must still write there.
TEST_F(LocalAdsTest, RevenueReportsGoToTheDataFolderOfTheRunningEngine) {
  platform::LocalAttributionService attribution;
  attribution.LogAdRevenue({"applovinmax", platform::MediationNetwork::ApplovinMax, 0.5, "USD", {}});
  // Taken before the second Init, because FilePath follows the data folder of the running engine.
  const std::filesystem::path first = platform::LocalAttributionService::FilePath();
  std::filesystem::path other = testsupport::FreshDataDir();
  engine::EngineOptions o = Options();
  o.dataDir = other.string();
  engine::Engine::Init(o);
  attribution.LogAdRevenue({"admob", platform::MediationNetwork::GoogleAdMob, 1.25, "USD", {}});
  auto there = platform::LocalAttributionService::ReadAll(other / platform::LocalAttributionService::kFileName);
  ASSERT_EQ(there.size(), 1u);
  EXPECT_EQ(there[0].monetizationNetwork, "admob");
  // Still one row: the second report was not also written to the first folder.
  EXPECT_EQ(platform::LocalAttributionService::ReadAll(first).size(), 1u);
  std::error_code ec;
  // TearDown removes only dataDir, so the second folder is removed here. With an error code, a
  // failed removal does not throw.
  std::filesystem::remove_all(other, ec);
}

}  // namespace
