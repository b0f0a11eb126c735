// Remote configuration from a config server on this machine: values after a fetch and activation;
// garbage, a failed or slow server and no address all leave the values as they were.
#include "platform/LocalRemoteConfig.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

using namespace platform;

namespace {
// Serves a config from a loopback server and checks which values a LocalRemoteConfig shows after
// fetching and activating. The handler reads body, status and delayMs anew for each request, so a
// test shapes the next answer by assigning them before it calls FetchFrom. Fetched values show up
// only after Activate, which is why the tests call it even after a failed fetch.
class RemoteConfigTest : public testsupport::EngineTest {
 protected:
  // Fetches and waits (at most 5 s) for the answer.
  FetchStatus FetchFrom(LocalRemoteConfig& config) {
    // Hides the member of the same name, which is the HTTP code the server sends.
    std::optional<FetchStatus> status;
    config.Fetch(0, [&](FetchStatus s) { status = s; });
    // Up to 1000 rounds of 5 ms sleep. The loop reads status without a lock, so it counts on the
    // callback running on this thread, inside Frames.
    for (int i = 0; i < 1000 && !status; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(status.has_value());
    // No test expects Cancelled, so a fetch that never answers also fails the caller's comparison.
    return status.value_or(FetchStatus::Cancelled);
  }
  std::string body = R"({"AdsTime": 30, "EnableCollapseBanner": false, "note": "hi", "list": [1]})";
  int status = 200;
  int delayMs = 0;
  // Declared after what its handler reads, so it stops (waiting for a slow answer) before those go.
  testsupport::LoopbackServer server{20};
  void SetUp() override {
    EngineTest::SetUp();
    // The route is in place before Start, so the first request already finds it.
    server.server.Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      res.status = status;
      res.set_content(body, "application/json");
    });
    server.Start();
  }
};
}  // namespace

TEST_F(RemoteConfigTest, FetchedValuesCountOnlyOnceActivated) {
  LocalRemoteConfig config(server.Url("/config.json"), 2);
  EXPECT_EQ(FetchFrom(config), FetchStatus::Completed);
  EXPECT_FALSE(config.GetValue("AdsTime").HasValue()) << "not active yet";
  config.Activate();
  EXPECT_DOUBLE_EQ(config.GetValue("AdsTime").DoubleValue(), 30.0);
  EXPECT_TRUE(config.GetValue("EnableCollapseBanner").IsBool());
  EXPECT_FALSE(config.GetValue("EnableCollapseBanner").BooleanValue());
  EXPECT_EQ(config.GetValue("note").StringValue(), "hi");
  EXPECT_FALSE(config.GetValue("list").HasValue()) << "an array is no value";
  EXPECT_FALSE(config.GetValue("missing").HasValue());
}

TEST_F(RemoteConfigTest, AFailedFetchKeepsTheActiveValues) {
  LocalRemoteConfig config(server.Url("/config.json"), 1);
  ASSERT_EQ(FetchFrom(config), FetchStatus::Completed);
  config.Activate();
  struct Case {
    const char* name;
    std::string body;
    int status;
    int delayMs;
  };
  // Where a failing answer is a proper object it carries 10, not 30, so a value let through by
  // mistake would show. The slow case has a good body and code and can fail only by its 1600 ms
  // delay. It stays last because its handler reads status and body after sleeping, when a
  // following case could have changed them.
  for (const Case& c : {Case{"garbage", "AdsTime=10", 200, 0}, Case{"not an object", "[10]", 200, 0},
                        Case{"server error", R"({"AdsTime": 10})", 500, 0},
                        Case{"slower than the timeout", R"({"AdsTime": 10})", 200, 1600}}) {
    SCOPED_TRACE(c.name);
    body = c.body;
    status = c.status;
    delayMs = c.delayMs;
    EXPECT_EQ(FetchFrom(config), FetchStatus::Faulted);
    // Activating after a failure must neither clear the values nor bring in part of the bad
    // answer.
    config.Activate();
    EXPECT_DOUBLE_EQ(config.GetValue("AdsTime").DoubleValue(), 30.0);
  }
}

TEST_F(RemoteConfigTest, WithoutAnAddressTheFetchFaultsAndNothingHasAValue) {
  LocalRemoteConfig config("", 1);
  EXPECT_EQ(FetchFrom(config), FetchStatus::Faulted);
  config.Activate();
  EXPECT_FALSE(config.GetValue("AdsTime").HasValue());
}

TEST(ConfigValueTest, NumbersAndFlagsReadAsTheSdksReadThem) {
  EXPECT_DOUBLE_EQ(ConfigValue("12.5").DoubleValue(), 12.5);
  // Blanks around a number are allowed, while nan is refused although common parsers accept it.
  EXPECT_TRUE(ConfigValue(" 45 ").IsNumber());
  EXPECT_FALSE(ConfigValue("fast").IsNumber());
  // Text that is no number reads as 0 instead of throwing, so IsNumber is what tells it from a
  // real 0.
  EXPECT_DOUBLE_EQ(ConfigValue("fast").DoubleValue(), 0.0);
  EXPECT_FALSE(ConfigValue("nan").IsNumber());
  EXPECT_TRUE(ConfigValue("TRUE").BooleanValue());
  EXPECT_TRUE(ConfigValue("1").BooleanValue());
  EXPECT_FALSE(ConfigValue("off").BooleanValue());
  EXPECT_TRUE(ConfigValue("off").IsBool());
  EXPECT_FALSE(ConfigValue("maybe").IsBool());
  EXPECT_FALSE(ConfigValue().HasValue());
}
