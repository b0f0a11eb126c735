// The local analytics service against a collector on this machine: what the collector acknowledged is
// deleted; a collector that is down, failing, slow or talking nonsense loses nothing, and everything
// reaches it later, in order.
#include "platform/LocalAnalytics.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"

#include <atomic>
#include <fstream>
#include <functional>
#include <mutex>

using namespace platform;

namespace {

// Ack takes the whole batch and AckFirstOnly one event a request. The other three acknowledge
// nothing: an error status, a reply that is not JSON, and a reply that comes after the client's
// time limit.
enum class Mode { Ack, AckFirstOnly, Fail500, Garbage, Slow };

// A collector that records every event it acknowledged, in the order it acknowledged them.
class Collector {
 public:
  Collector() {
    // Runs on the server's threads while the test body reads the results, so the mode and the
    // counter are atomic, and the events and user properties are touched under the mutex.
    server.server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      // Read once, so a test that switches the mode while a request is being served does not
      // change how that request ends.
      Mode m = mode.load();
      if (m == Mode::Slow) {
        // Longer than the 1 second timeout set in Make, so the client gives up first. The late
        // reply also names no event, so it could not cause a deletion.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content("{\"acknowledged\": []}", "application/json");
        return;
      }
      if (m == Mode::Fail500) {
        res.status = 500;
        return;
      }
      if (m == Mode::Garbage) {
        res.set_content("<html>ok</html>", "text/html");
        return;
      }
      engine::Json body = engine::Json::parse(req.body);
      engine::Json acked = engine::Json::array();
      // Held until the reply is set. An event is therefore recorded before the client can learn of
      // it and delete its own copy, which is why tests wait for both Received() and Stored().
      std::lock_guard<std::mutex> lock(mutex);
      for (const auto& e : body["events"]) {
        acked.push_back(e["id"]);
        received.push_back(e);
        // Leaves the loop after the first event was both recorded and acknowledged; the rest of
        // the batch is neither, and has to come again in a later request.
        if (m == Mode::AckFirstOnly) break;
      }
      userProperties = body["userProperties"];
      res.set_content(engine::Json{{"acknowledged", acked}}.dump(), "application/json");
    });
    server.Start();
  }
  std::vector<std::string> Names() {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> names;
    for (const auto& e : received) names.push_back(e["name"].get<std::string>());
    return names;
  }
  size_t Received() {
    std::lock_guard<std::mutex> lock(mutex);
    return received.size();
  }

  testsupport::LoopbackServer server{20};
  std::atomic<Mode> mode{Mode::Ack};
  std::atomic<int> requests{0};
  std::mutex mutex;
  std::vector<engine::Json> received;
  engine::Json userProperties;
};

// Waits (at most `seconds`) for `done`, running frames so that posted log lines get written.
bool WaitFor(const std::function<bool()>& done, double seconds = 8) {
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    // Without frames, work handed to the main loop, such as a callback a test waits for, would not
    // run while this loop blocks the test's thread.
    engine::Engine::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Checks once more after the deadline, so a condition met during the last sleep still counts.
  return done();
}

class AnalyticsUploadTest : public testsupport::EngineTest {
 protected:
  // Builds a service whose waits are short enough for a test: retries back off from 0.05 to at
  // most 0.2 seconds. Two calls in one test use the same store file, so the second service finds
  // what the first one left.
  std::unique_ptr<LocalAnalytics> Make(const std::string& url) {
    LocalAnalyticsOptions o;
    o.storeFile = dataDir / EventStore::kFileName;
    o.upload.collectorUrl = url;
    o.upload.batchSize = 4;
    o.upload.gatherSeconds = 0.02;
    o.upload.firstBackoffSeconds = 0.05;
    o.upload.maxBackoffSeconds = 0.2;
    o.upload.timeoutSeconds = 1;
    o.writeIntervalSeconds = 0.01;
    return std::make_unique<LocalAnalytics>(o);
  }
  // Opens the file through its own EventStore instead of asking the service. A store that does not
  // open gives -1, so it cannot pass for an empty one.
  int64_t Stored() {
    EventStore store;
    std::string error;
    return store.Open(dataDir / EventStore::kFileName, error, true) ? store.Count() : -1;
  }
  // Serves both as the events to log and as the expected order: Numbered(3) is e0, e1, e2.
  static std::vector<std::string> Numbered(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back("e" + std::to_string(i));
    return names;
  }
};

}  // namespace

TEST_F(AnalyticsUploadTest, AnAcknowledgedBatchIsDeletedAndCarriesTimeSessionLevelAndKinds) {
  Collector collector;
  auto analytics = Make(collector.server.Url("/collect"));
  // Set before the first event, because the merge event below is expected to carry this level. The
  // text "7" arrives as the number 7 in the event and stays text among the user properties.
  analytics->SetUserProperty("level", "7");
  analytics->LogEvent("merge", {{"hero", std::string("Crab Shark")}, {"rarity", int64_t{2}}, {"ratio", 0.25}});
  for (const std::string& n : Numbered(6)) analytics->LogEvent(n);
  // One merge and six numbered events make 7, more than one batch of 4, so this also covers a
  // second request.
  ASSERT_TRUE(WaitFor([&] { return collector.Received() == 7 && Stored() == 0; })) << collector.Received();
  // The server's threads may still be running. Names() and Received() lock the same non-recursive
  // mutex, so neither may be called from here on.
  std::lock_guard<std::mutex> lock(collector.mutex);
  const engine::Json& merge = collector.received[0];
  EXPECT_EQ(merge["name"], "merge");
  EXPECT_TRUE(merge["parameters"]["hero"].is_string());
  EXPECT_TRUE(merge["parameters"]["rarity"].is_number_integer());
  EXPECT_TRUE(merge["parameters"]["ratio"].is_number_float());
  EXPECT_EQ(merge["level"], 7);
  EXPECT_EQ(merge["session"], analytics->Session());
  // The bound is a moment in 2020 counted in milliseconds; a time sent in seconds, about 1000
  // times smaller, would fail.
  EXPECT_GT(merge["timeMs"].get<int64_t>(), 1600000000000);
  EXPECT_EQ(collector.userProperties["level"], "7");
}

TEST_F(AnalyticsUploadTest, OnlyTheAcknowledgedEventsAreDeleted) {
  Collector collector;
  // Set before the service exists, so that no request is answered in the default Ack mode.
  collector.mode = Mode::AckFirstOnly;
  auto analytics = Make(collector.server.Url("/collect"));
  for (const std::string& n : Numbered(5)) analytics->LogEvent(n);
  ASSERT_TRUE(WaitFor([&] { return collector.Received() == 5 && Stored() == 0; }));
  // An acknowledged event that was sent again would appear twice here, and one dropped with its
  // batch would be absent.
  EXPECT_EQ(collector.Names(), Numbered(5)) << "each event once, in order";
  // One event is taken per request, so 5 events need at least 5; a retry may add more.
  EXPECT_GE(collector.requests.load(), 5);
}

// One way for the collector to fail. With `down` set the requests go to a closed port, so `mode`
// plays no part.
struct Outage {
  const char* name;
  Mode mode;
  bool down;  // nothing listens at the address
};

// GoogleTest finds this by argument type and prints the case's name in place of the struct's raw
// bytes.
void PrintTo(const Outage& o, std::ostream* os) { *os << o.name; }

class CollectorOutageTest : public AnalyticsUploadTest, public ::testing::WithParamInterface<Outage> {};

TEST_P(CollectorOutageTest, KeepsEveryEventAndSendsThemLaterInOrder) {
  Collector collector;
  const int events = 10;
  {
    collector.mode = GetParam().mode;
    std::string url = GetParam().down ? "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/collect"
                                      : collector.server.Url("/collect");
    // Lives only in this block, so it is destroyed before the second service opens the same store
    // file, as when the game is closed and started again.
    auto analytics = Make(url);
    for (const std::string& n : Numbered(events)) analytics->LogEvent(n);
    // Waits for a real failure; checked earlier, the store would be full merely because nothing
    // had been sent yet.
    ASSERT_TRUE(WaitFor([&] { return analytics->Uploader()->GetStats().batchesFailed >= 1; }));
    EXPECT_EQ(analytics->Uploader()->GetStats().eventsAcknowledged, 0);
    // Events are written at intervals, so the count is taken only after a flush.
    analytics->Flush();
    EXPECT_EQ(Stored(), events) << "nothing is lost while the collector fails";
  }
  // Back up (and, for the down case, the game started again): the kept events go out.
  collector.mode = Mode::Ack;
  // This service logs nothing itself, so all 10 events the collector receives come from the store
  // file.
  auto analytics = Make(collector.server.Url("/collect"));
  ASSERT_TRUE(WaitFor([&] { return collector.Received() == events && Stored() == 0; })) << collector.Received();
  EXPECT_EQ(collector.Names(), Numbered(events));
}

// The last argument names each case after its outage, so a failure reads "Down" or "TooSlow"
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Outages, CollectorOutageTest,
                         ::testing::Values(Outage{"Down", Mode::Ack, true}, Outage{"Answers500", Mode::Fail500, false},
                                           Outage{"AnswersGarbage", Mode::Garbage, false},
                                           Outage{"TooSlow", Mode::Slow, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsUploadTest, WithoutACollectorEventsStayInTheStore) {
  auto analytics = Make("");
  // An empty address creates no uploader at all, so code that may run without a collector has to
  // check this pointer.
  EXPECT_EQ(analytics->Uploader(), nullptr);
  analytics->LogEvent("a");
  analytics->LogEvent("b", {{"n", int64_t{1}}});
  analytics->Flush();
  EXPECT_EQ(Stored(), 2);
}

TEST_F(AnalyticsUploadTest, APlainHttpCollectorElsewhereIsRefusedAndNothingIsLost) {
  auto analytics = Make("http://collector.example.org/collect");
  analytics->LogEvent("a");
  // The refusal counts as a failed batch like any other, so the event stays stored. The other
  // tests use plain http too, but to this machine.
  ASSERT_TRUE(WaitFor([&] { return analytics->Uploader()->GetStats().batchesFailed >= 1; }));
  EXPECT_NE(analytics->Uploader()->GetStats().lastError.find("only https"), std::string::npos);
  analytics->Flush();
  EXPECT_EQ(Stored(), 1);
}

TEST_F(AnalyticsUploadTest, TheDependencyCheckAnswersOnALaterFrameAndWithoutAStoreSaysSo) {
  auto analytics = Make("");
  std::optional<DependencyStatus> status;
  // The callback writes to a local by reference, so `status` has to outlive the wait below.
  analytics->CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  EXPECT_FALSE(status.has_value());
  ASSERT_TRUE(WaitFor([&] { return status.has_value(); })) << "answered once the writer has opened the store";
  EXPECT_EQ(status, DependencyStatus::Available);

  // A store that cannot be made (its folder is a file): unavailable, and nothing is kept.
  {
    std::ofstream blocker(dataDir / "blocked");
    blocker << "x";
  }
  LocalAnalyticsOptions o;
  // A path below a regular file can be neither created nor opened, which makes the store fail on
  // any platform.
  o.storeFile = dataDir / "blocked" / EventStore::kFileName;
  LocalAnalytics broken(o);
  std::optional<DependencyStatus> brokenStatus;
  broken.CheckAndFixDependencies([&](DependencyStatus s) { brokenStatus = s; });
  ASSERT_TRUE(WaitFor([&] { return brokenStatus.has_value(); }));
  EXPECT_EQ(brokenStatus, DependencyStatus::UnavailableMissing);
  // Logging and flushing must still return when there is no store; the session then reads 0.
  broken.LogEvent("lost");
  broken.Flush();
  EXPECT_EQ(broken.Session(), 0);
}
