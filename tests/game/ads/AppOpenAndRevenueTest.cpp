// The app-open ad's four hours and its foreground showing, the ad-break notice, and the two revenue
// reports every paid impression makes.
#include "engine/Engine.h"
#include "engine/Time.h"
#include "game/ads/Ads.h"
#include "game/ads/AppOpenAdsManager.h"
#include "game/ads/PopupDelayInterstitial.h"
#include "game/ads/TrackRevenueUtils.h"
#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "platform/ads/AdServices.h"
#include "platform/ads/LocalAdServer.h"
#include "support/AdsSupport.h"
#include "support/EngineFixture.h"
#include "support/RaisedEvents.h"

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using platform::AdKind;
using Clock = game::AppOpenAdsManager::Clock;

// Fixture whose manager reads its time from `now`, so a test ages a loaded ad by adding hours to
// that field instead of waiting.
class AppOpenTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lambda captures `this`, so it may be called only while this fixture is alive.
    game::AppOpenAdsManager::Now = [this] { return now; };
  }
  void TearDown() override {
    // `Now` is static and outlives the fixture. Left as it was, the next test would read `now`
    // through a destroyed object.
    game::AppOpenAdsManager::Now = [] { return Clock::now(); };
    EngineTest::TearDown();
  }
  static platform::AdServiceSettings& Service() { return platform::LocalAdServer::Get().settings(); }
  // The manager, started, with its ad's answer in.
  game::AppOpenAdsManager* Loaded() {
    game::AppOpenAdsManager* m = game::AppOpenAdsManager::Instance();
    auto* network = platform::AdServices::LocalNetwork();
    // Waits until a load has been asked for and answered, either by an ad or by the failure line
    // in the log. It gives up after 240 frames and returns the manager anyway, so callers must
    // check `appOpenAd` themselves.
    for (int i = 0; i < 240 && !(network->appOpenLoads > 0 && (m->appOpenAd || log.Contains("app open ad failed"))); ++i)
      Frames(1);
    return m;
  }
  // A pause followed by a resume is one trip to the background and back. The frame afterwards lets
  // whatever the return started take effect before the test looks at the screen.
  static void Foreground() {
    engine::Engine::ApplicationPause().Raise(true);
    engine::Engine::ApplicationPause().Raise(false);
    Frames(1);
  }
  // A fixed start keeps the ages exact: an ad loaded at hour 1000 and looked at in hour 1003 is
  // three hours old, however slowly the test runs.
  Clock::time_point now = Clock::time_point(std::chrono::hours(1000));
};

// One row: how far the clock moves after the load, and whether the ad must then appear.
struct Return {
  const char* name;
  int hoursLater;
  bool shows;
};
// GoogleTest finds this by its name and prints the row's name in a failure message instead of the
// raw bytes of the struct.
void PrintTo(const Return& r, std::ostream* os) { *os << r.name; }

class AppOpenForegroundTest : public AppOpenTest, public ::testing::WithParamInterface<Return> {};

TEST_P(AppOpenForegroundTest, ComingBackShowsTheAdOnlyWithinFourHoursOfItsLoad) {
  game::AppOpenAdsManager* m = Loaded();
  // Without a loaded ad the row that expects nothing on the screen would pass for the wrong
  // reason.
  ASSERT_TRUE(m->appOpenAd);
  // The clock moves only after the load, so the ad's age is exactly the row's value: 1000 + 5 =
  // hour 1005, an age of five hours and past the limit of four.
  now += std::chrono::hours(GetParam().hoursLater);
  Foreground();
  EXPECT_EQ(testsupport::AdOnScreen(), GetParam().shows);
  // The remaining steps need an open ad to close, so the expired row ends here.
  if (!GetParam().shows) return;
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the game pauses while it shows";
  EXPECT_TRUE(log.Contains("Showing app open ad."));
  ASSERT_TRUE(testsupport::CloseAd());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // Nothing reloads it: once shown it cannot show again.
  Foreground();
  EXPECT_FALSE(testsupport::AdOnScreen());
  // The count still stands at the first load, so the second return neither showed an ad nor asked
  // for another.
  EXPECT_EQ(platform::AdServices::LocalNetwork()->appOpenLoads, 1);
}

// Three and five hours lie on either side of the limit. The lambda makes the row's name part of
// the test's name, so names must be unique and hold only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Ads, AppOpenForegroundTest,
                         ::testing::Values(Return{"AtOnce", 0, true}, Return{"ThreeHoursLater", 3, true},
                                           Return{"FiveHoursLater", 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Age counts for `IsAdAvailable` but not for `ShowAppOpenAd`: at five hours the first says no, and
// the second still puts the ad on the screen.
TEST_F(AppOpenTest, AnExpiredAdStillShowsWhenTheLoadingScreenAsks) {
  game::AppOpenAdsManager* m = Loaded();
  now += std::chrono::hours(5);
  EXPECT_FALSE(m->IsAdAvailable());
  m->ShowAppOpenAd();
  Frames(1);
  EXPECT_TRUE(testsupport::AdOnScreen());
}

TEST_F(AppOpenTest, AFailedLoadIsNeverRetried) {
  // Must be set before `Loaded()`, because the manager's one load happens in there.
  Service().failLoad[static_cast<size_t>(AdKind::AppOpen)] = true;
  game::AppOpenAdsManager* m = Loaded();
  EXPECT_FALSE(m->appOpenAd);
  EXPECT_TRUE(log.Contains("app open ad failed to load an ad with error : ", engine::LogLevel::Error));
  // From here a load would succeed, so a retry would betray itself as an ad on the screen or a
  // second load in the count.
  Service().failLoad[static_cast<size_t>(AdKind::AppOpen)] = false;
  Foreground();
  // Five seconds of frames give a retry on a timer its chance, after the return to the foreground
  // gave one to a retry on resume.
  engine::Engine::RunFor(5);
  m->ShowAppOpenAd();
  Frames(2);
  EXPECT_FALSE(testsupport::AdOnScreen());
  EXPECT_TRUE(log.Contains("App open ad is not ready yet.", engine::LogLevel::Error));
  EXPECT_EQ(platform::AdServices::LocalNetwork()->appOpenLoads, 1);
}

TEST_F(AppOpenTest, TheTestSwitchUsesTheTestUnitWhateverTheSettingsSay) {
  game::AppOpenAdsManager* m = game::AppOpenAdsManager::Instance();
  // Both fields are set before the first frame after `Instance()`, and the chosen unit is read
  // only after that frame.
  m->usingTestAds = true;
  m->androidAdUnit = "my-own-unit";
  Frames(1);
  EXPECT_EQ(m->adUnit, game::AppOpenAdsManager::TestAdUnit);
}

TEST_F(AppOpenTest, TheAdBreakNoticeWaitsTwoRealSecondsWhileTheGameIsPaused) {
  // Uses the notice the helper already holds, and builds one on a bare UI object only when there
  // is none.
  game::PopupDelayInterstitial* notice = game::AdsDelayHelper::Instance()->PopupDelayInterstitial.Get();
  if (!notice) {
    engine::GameObject* g = engine::GameObject::CreateUI("PopupDelayInterstitial");
    notice = g->AddComponent<game::PopupDelayInterstitial>();
  }
  int done = 0;
  // No time scale is negative, so -1 shows that the callback has not run and cannot be mistaken
  // for paused or running.
  float scaleAtDone = -1;
  // The scale is recorded inside the callback because reading it afterwards could not tell whether
  // the game resumed before or after the call.
  notice->ShowWithCloseCallBack([&] {
    ++done;
    scaleAtDone = engine::Time::timeScale();
  });
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(notice->IsShowing());
  // The two runs bracket the wait: nothing at 1.9 seconds, done at 1.9 + 0.2 = 2.1.
  engine::Engine::RunFor(1.9);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(engine::Time::time(), 0) << "no game time passes";
  engine::Engine::RunFor(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(scaleAtDone, 1) << "the game resumes before what follows";
  EXPECT_FALSE(notice->IsShowing());
}

// --- revenue ---

class RevenueTest : public testsupport::EngineTest {
 protected:
  // Reads the reports back from the service's file, so the tests check what was really written.
  static std::vector<platform::AdRevenue> Stored() {
    return platform::LocalAttributionService::ReadAll(platform::LocalAttributionService::FilePath());
  }
  static std::vector<game::EventData> Impressions() {
    std::vector<game::EventData> out;
    for (auto& e : testsupport::RaisedEvents())
      if (e.EventName == "ad_impression") out.push_back(e);
    return out;
  }
  // A missing parameter gives a readable text that fails the comparison. A parameter that is there
  // but holds no string makes `std::get` throw.
  static std::string Text(const game::EventData& e, const std::string& name) {
    for (auto& p : e.Parameters)
      if (p.name == name) return std::get<std::string>(p.value);
    return "(missing)";
  }
  // Only a `double` is accepted, so a value sent as an integer throws instead of passing. -1
  // stands for a missing value, as no test here expects a negative one.
  static double Value(const game::EventData& e) {
    for (auto& p : e.Parameters)
      if (p.name == "value") return std::get<double>(p.value);
    return -1;
  }
  // Keeps the order of sending, so comparing the whole list pins both which parameters are there
  // and their order.
  static std::vector<std::string> Names(const game::EventData& e) {
    std::vector<std::string> names;
    for (auto& p : e.Parameters) names.push_back(p.name);
    return names;
  }
};

TEST_F(RevenueTest, APaidInterstitialIsReportedToAttributionAndAnalyticsOnce) {
  platform::LocalAdServer::Get().settings().revenueMicros[static_cast<size_t>(AdKind::Interstitial)] = 123;
  game::Ads* ads = game::Ads::Instance();
  ASSERT_TRUE(testsupport::UntilAdsReady());
  const size_t before = Stored().size();  // the MREC is paid only when shown: nothing yet
  ads->ShowInterstitial(nullptr, "inter");
  ASSERT_TRUE(testsupport::WatchAd());
  std::vector<platform::AdRevenue> stored = Stored();
  // Has to stop the test on failure, since `back()` on an empty vector is undefined.
  ASSERT_EQ(stored.size(), before + 1);
  const platform::AdRevenue& r = stored.back();
  EXPECT_EQ(r.monetizationNetwork, "applovinmax");
  EXPECT_EQ(r.mediationNetwork, platform::MediationNetwork::ApplovinMax);
  // The 123 micros set above, divided by 1,000,000.
  EXPECT_DOUBLE_EQ(r.revenue, 0.000123);
  EXPECT_EQ(r.currency, "USD");
  using Extras = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(r.additionalParameters, (Extras{{"country", "US"}, {"ad_unit", ads->intersititialAdUnitId}, {"placement", "inter"}}));

  std::vector<game::EventData> impressions = Impressions();
  ASSERT_EQ(impressions.size(), 1u);
  const game::EventData& e = impressions[0];
  EXPECT_EQ(Names(e), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "country", "currency"}));
  EXPECT_EQ(Text(e, "ad_platform"), "AppLovin");
  EXPECT_EQ(Text(e, "ad_format"), "INTER");
  EXPECT_EQ(Text(e, "country"), "US");
  // The `float` nearest to 0.000123 differs from the `double` of the same digits. The literal
  // needs its `f` for the exact comparison to hold.
  EXPECT_EQ(Value(e), static_cast<double>(0.000123f)) << "single precision";
}

TEST_F(RevenueTest, RevenueIsReportedAboveLevelFortyToo) {
  game::Profile::Instance()->UserData().Level = 60;
  // This event is the control: it shows the level limit is in force while the revenue impression
  // passes it.
  game::Analytic::Instance()->StartLevel(60);  // an ordinary event is dropped above 40
  game::TrackRevenueUtils::SendAdmodValueToFirebase({1000, "USD"});
  EXPECT_EQ(Impressions().size(), 1u);
  EXPECT_FALSE(testsupport::Raised("level_start60"));
}

TEST_F(RevenueTest, AnAdNetworkImpressionIsConvertedFromMicrosInSinglePrecision) {
  game::TrackRevenueUtils::SendRevenueAdmobOpenAdToAppFlyer({1234567, "EUR"});
  game::TrackRevenueUtils::SendAdmodValueToFirebase({1234567, "EUR"});
  std::vector<platform::AdRevenue> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].monetizationNetwork, "admob");
  EXPECT_EQ(stored[0].mediationNetwork, platform::MediationNetwork::GoogleAdMob);
  // 1234567 / 1,000,000 is 1.234567, and this is the nearest `float` widened back to `double`. A
  // conversion done in `double` would fail here.
  EXPECT_DOUBLE_EQ(stored[0].revenue, 1.2345670461654663);
  EXPECT_EQ(stored[0].currency, "USD") << "the ad's own currency is not used";
  using Extras = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(stored[0].additionalParameters, (Extras{{"ad_unit", "openapp_admob"}}));
  std::vector<game::EventData> impressions = Impressions();
  ASSERT_EQ(impressions.size(), 1u);
  // Unlike the mediation impression, this one carries no `country`.
  EXPECT_EQ(Names(impressions[0]), (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(Text(impressions[0], "ad_platform"), "ADMOD");
  EXPECT_EQ(Text(impressions[0], "ad_format"), "DeafaultOpenApp");
  EXPECT_DOUBLE_EQ(Value(impressions[0]), 1.2345670461654663);
}

TEST_F(RevenueTest, AMediationRevenueGoesToAttributionUnroundedAndToAnalyticsInSinglePrecision) {
  platform::AdInfo info;
  info.revenue = 0.000123456789;
  info.networkName = "House Ads";
  info.adUnitIdentifier = "unit";
  info.adFormat = "REWARDED";
  game::TrackRevenueUtils::SendRevenueMAXToAppFlyers(&info);
  game::TrackRevenueUtils::SendRevenueMAXToFirebase(&info);
  game::TrackRevenueUtils::SendRevenueMAXToAppFlyers(nullptr);  // missing information: nothing
  game::TrackRevenueUtils::SendRevenueMAXToFirebase(nullptr);
  // One report and one impression from four calls: the two with `nullptr` added nothing.
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_DOUBLE_EQ(Stored()[0].revenue, 0.000123456789);
  ASSERT_EQ(Impressions().size(), 1u);
  EXPECT_EQ(Value(Impressions()[0]), static_cast<double>(static_cast<float>(0.000123456789)));
}

TEST_F(RevenueTest, AStoreThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  // Opening a directory for writing fails whatever rights the test runs with, which makes this a
  // dependable way to force the error.
  std::filesystem::create_directories(platform::LocalAttributionService::FilePath());  // a folder in its place
  game::TrackRevenueUtils::SendRevenueAdmobOpenAdToAppFlyer({5, "USD"});
  EXPECT_TRUE(log.Contains("revenue report not stored", engine::LogLevel::Error));
}

}  // namespace
