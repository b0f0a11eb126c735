// The remote values from a config server on this machine reach the ads once analytics has started.
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "platform/LocalRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

namespace {

// A loopback HTTP server answers with the case's body and status, and the ads' two static values
// are compared with what the case expects. The service is pointed at the server before
// Analytic::Instance() is first called, because that call is what starts the fetch.
struct Served {
  const char* name;
  const char* body;
  int status;
  float capping;
  bool collapse;
};

void PrintTo(const Served& s, std::ostream* os) { *os << s.name; }

class RemoteValuesTest : public testsupport::EngineTest, public ::testing::WithParamInterface<Served> {
 protected:
  // Both values are static and outlive the test. They go back to 45 and true, which the two
  // failing cases expect to find untouched.
  void TearDown() override {
    game::Ads::CappingTime = 45;
    game::Ads::EnableCollapseBanner = true;
    EngineTest::TearDown();
  }
};

}  // namespace

TEST_P(RemoteValuesTest, TheFetchAtStartTunesTheAdsOrKeepsTheirValues) {
  const Served& s = GetParam();
  testsupport::LoopbackServer server(20);
  server.server.Get("/remote.json", [&](const httplib::Request&, httplib::Response& res) {
    res.status = s.status;
    res.set_content(s.body, "application/json");
  });
  server.Start();
  platform::RemoteConfigService::Set(std::make_unique<platform::LocalRemoteConfig>(server.Url("/remote.json"), 2));
  game::Analytic::Instance();
  // The answer arrives in real time, so frames alternate with 5 ms sleeps, for about 2 s at most.
  // The log line marks the end of failed fetches too.
  for (int i = 0; i < 400 && !log.Contains("Log::: Fetch Remote Config: "); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(log.Contains("Log::: Fetch Remote Config: "));
  EXPECT_FLOAT_EQ(game::Ads::CappingTime, s.capping);
  EXPECT_EQ(game::Ads::EnableCollapseBanner, s.collapse);
}

// A number in quotes counts as well: "60" gives 60. The 503 case sends a valid body, so the status
// alone must reject it.
INSTANTIATE_TEST_SUITE_P(
    Served, RemoteValuesTest,
    ::testing::Values(Served{"AdsTime30", R"({"AdsTime": 30})", 200, 30, true},
                      Served{"CollapsibleBannerOff", R"({"EnableCollapseBanner": false, "AdsTime": "60"})", 200, 60, false},
                      Served{"GarbageKeepsTheDefaults", "AdsTime: 30, EnableCollapseBanner: no", 200, 45, true},
                      Served{"ServerErrorKeepsTheDefaults", R"({"AdsTime": 30})", 503, 45, true}),
    [](const auto& info) { return std::string(info.param.name); });
