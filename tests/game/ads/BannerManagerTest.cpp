// Which banner a request leaves: the ad network's collapsible one, or the mediation banner when that
// fails, is switched off remotely or is forced; the MREC's place on the screen.
#include "engine/RectTransform.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ads/Ads.h"
#include "game/ads/BannerManager.h"
#include "game/ads/MRectUtils.h"
#include "platform/ads/AdServices.h"
#include "support/EngineFixture.h"

#include <regex>

namespace {

// A banner view that loads or fails when the test says so.
struct FakeBanner : platform::BannerView {
  // Every request is kept, so a test can read the extras that came with it.
  std::vector<platform::AdRequest> loads;
  // `Show` and `Hide` each clear the other's flag, so at most one is set, and neither before the
  // first call. `destroyed` is never cleared.
  bool shown = false, hidden = false, destroyed = false;
  void LoadAd(const platform::AdRequest& r) override { loads.push_back(r); }
  void Show() override {
    shown = true;
    hidden = false;
  }
  void Hide() override {
    hidden = true;
    shown = false;
  }
  void Destroy() override { destroyed = true; }
  bool IsCollapsed() const override { return false; }
  std::string ResponseInfo() const override { return "fake response"; }
};

// The service is moved into `AdServices`, out of the test's reach, so it writes into vectors the
// fixture owns. Both pointers must be set before it is used, as they are followed without a null
// check.
struct FakeNetwork : platform::AdNetworkService {
  std::vector<std::shared_ptr<FakeBanner>>* views = nullptr;
  std::vector<std::string>* testIds = nullptr;
  void Initialize(std::function<void()> done) override { done(); }
  bool IsInitialized() const override { return true; }
  void SetTestDeviceIds(const std::vector<std::string>& ids) override { *testIds = ids; }
  // Answers at once with a failure, so no app-open ad can appear in these tests.
  void LoadAppOpenAd(const std::string&, const platform::AdRequest&, AppOpenLoaded done) override {
    done(nullptr, platform::AdError{3, "no fill"});
  }
  platform::AdSize AnchoredAdaptiveBannerSize(int width) const override { return {width, 62}; }
  int ScreenWidthDp() const override { return 392; }
  std::shared_ptr<platform::BannerView> CreateBannerView(const std::string&, platform::AdSize, platform::AdPosition) override {
    auto v = std::make_shared<FakeBanner>();
    // The test shares ownership, so a view can still be examined after the manager has let go of
    // it.
    views->push_back(v);
    return v;
  }
};

class BannerManagerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto net = std::make_unique<FakeNetwork>();
    net->views = &views;
    net->testIds = &testIds;
    platform::AdServices::Install(nullptr, std::move(net), nullptr);
    // Fetched after the fake is installed, so whatever the manager asks of the network reaches the
    // fake.
    banners = game::BannerManager::Instance();
    banners->bannerId = "collapsible-unit";
  }
  void TearDown() override {
    // The switch is static and would carry a row's `false` into later tests.
    game::Ads::EnableCollapseBanner = true;
    EngineTest::TearDown();
  }
  std::vector<std::shared_ptr<FakeBanner>> views;
  std::vector<std::string> testIds;
  game::BannerManager* banners = nullptr;
};

}  // namespace

TEST_F(BannerManagerTest, ACollapsibleBannerIsAskedForAtTheBottomWithAFreshRequestId) {
  banners->testDevices = {"device-1"};
  banners->RequestBanner(false);
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(testIds, std::vector<std::string>{"device-1"});
  const platform::AdRequest& r = views[0]->loads.at(0);
  ASSERT_NE(r.Extra("collapsible"), nullptr);
  EXPECT_EQ(*r.Extra("collapsible"), "bottom");
  ASSERT_NE(r.Extra("collapsible_request_id"), nullptr);
  const std::string id = *r.Extra("collapsible_request_id");
  // The form of a version 4 UUID: the third group starts with 4 and the fourth with 8, 9, a or b.
  // Checking the form is all that can be done, as the id is new each time.
  EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"))) << id;
  views[0]->OnBannerAdLoaded.Raise();
  // Frames let the manager take up the answer before its state is read.
  Frames(2);
  EXPECT_TRUE(banners->IsReady());
  EXPECT_EQ(banners->lastBannerKind, "collapsible");
  EXPECT_TRUE(log.Contains("Banner view loaded an ad with response : fake response"));

  banners->RequestBanner(false);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_NE(*views[1]->loads.at(0).Extra("collapsible_request_id"), id) << "every request is a new collapsible request";
  EXPECT_TRUE(views[0]->destroyed);
}

TEST_F(BannerManagerTest, AFailedCollapsibleBannerFallsBackToTheMediationBanner) {
  banners->RequestBanner(false);
  ASSERT_EQ(views.size(), 1u);
  views[0]->OnBannerAdLoadFailed.Raise(platform::AdError{3, "no fill"});
  // The mediation banner answers in its own time, so this waits up to 300 frames and leaves the
  // verdict to the check below.
  for (int i = 0; i < 300 && banners->lastBannerKind.empty(); ++i) Frames(1);
  EXPECT_EQ(banners->lastBannerKind, "mediation");
  // `IsReady` speaks for the collapsible banner alone and stays false although a mediation banner
  // is in use.
  EXPECT_FALSE(banners->IsReady());
  EXPECT_TRUE(log.Contains("Banner view failed to load an ad with error : no fill", engine::LogLevel::Error));
}

// One reason to skip the collapsible banner: the remote switch is off, or the caller forces the
// mediation one. Each row uses one reason alone, so each is shown to be enough.
struct Plain {
  const char* name;
  bool collapseRemote;
  bool forceMax;
};

void PrintTo(const Plain& p, std::ostream* os) { *os << p.name; }

class PlainBannerTest : public BannerManagerTest, public ::testing::WithParamInterface<Plain> {};

TEST_P(PlainBannerTest, GoesStraightToTheMediationBannerAndHidesALoadedCollapsibleOne) {
  banners->RequestBanner(false);
  views.at(0)->OnBannerAdLoaded.Raise();
  Frames(2);
  // The collapsible banner has to be loaded first, or there would be nothing to hide.
  ASSERT_TRUE(banners->IsReady());
  game::Ads::EnableCollapseBanner = GetParam().collapseRemote;
  // Still holds "collapsible" from the first request, and the wait below ends as soon as it is not
  // empty.
  banners->lastBannerKind.clear();
  banners->RequestBanner(GetParam().forceMax);
  EXPECT_EQ(views.size(), 1u) << "no new collapsible request";
  EXPECT_TRUE(views[0]->hidden);
  for (int i = 0; i < 300 && banners->lastBannerKind.empty(); ++i) Frames(1);
  EXPECT_EQ(banners->lastBannerKind, "mediation");
}

INSTANTIATE_TEST_SUITE_P(Banners, PlainBannerTest,
                         ::testing::Values(Plain{"RemoteEnableCollapseBannerFalse", false, false},
                                           Plain{"ForcedAtTheEndOfBoot", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerManagerTest, OfTwoQuickRequestsOnlyTheSecondCounts) {
  banners->RequestBanner(false);
  banners->RequestBanner(false);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_TRUE(views[0]->destroyed);
  EXPECT_FALSE(views[1]->destroyed);
  // The fake can raise events even after `Destroy`, which is how an answer already under way is
  // imitated. It must not make the manager ready.
  views[0]->OnBannerAdLoaded.Raise();  // a late answer of the first request
  Frames(2);
  EXPECT_FALSE(banners->IsReady());
  views[1]->OnBannerAdLoaded.Raise();
  Frames(2);
  EXPECT_TRUE(banners->IsReady());
  // Both requests are counted, including the one that was replaced.
  EXPECT_EQ(banners->requestCount, 2);
}

TEST_F(BannerManagerTest, ShowAndHideSayWhetherTheCollapsibleBannerLoaded) {
  // Hiding before any request is allowed and logs False, since nothing has loaded.
  banners->HideBanner();
  EXPECT_TRUE(log.Contains("Hide Banner: False"));
  banners->RequestBanner(false);
  views.at(0)->OnBannerAdLoaded.Raise();
  Frames(2);
  // Hide comes before show so that each flag is set by its own call and not left over from the
  // load.
  banners->HideBanner();
  EXPECT_TRUE(views[0]->hidden);
  banners->Show();
  EXPECT_TRUE(views[0]->shown);
  EXPECT_TRUE(log.Contains("Show Banner: True"));
}

TEST(MRectUtilsTest, APlaceAboveTheCentreOnATallPhone) {
  // 300 canvas units above the centre, 1080 x 2400 pixels, reference height 1920, density 2.75, no inset.
  engine::Vec2 p = game::MRectUtils::AdsPos(300, 1920, {1080, 2400}, 2400, 2.75f);
  // The screen is 1080 / 2.75 = 392.73 units wide, and a 300 x 250 ad in its middle leaves (392.73
  // - 300) / 2 = 46.36 on the left.
  EXPECT_NEAR(p.x, 46.3636f, 1e-3);
  // 300 canvas units are 300 * 2400 / 1920 = 375 pixels, or 136.36 units, above the middle at
  // 436.36. That puts the ad's centre at 300, and its top 125 higher, at 175.
  EXPECT_NEAR(p.y, 175.0f, 1e-3);
  // A 100-pixel notch moves it 100 / 2.75 units up.
  engine::Vec2 notched = game::MRectUtils::AdsPos(300, 1920, {1080, 2400}, 2300, 2.75f);
  // y grows downwards, so moving up makes it smaller: 175 - 36.36 = 138.64.
  EXPECT_NEAR(notched.y, 175.0f - 100 / 2.75f, 1e-3);
}
