// Downloads of the level table against hostile or broken servers on this machine: redirects keep the
// https rule, answers have a size cap and the whole request a deadline, a table without rows is a
// failure; every failure keeps the level list, frees the button and logs the address and the reason.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/DataManager.h"
#include "game/data/LoadWebData.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

using namespace game;

namespace {
// Three rows with level numbers 1, 1 and 2 make two levels, which is the count the successful
// cases expect. There is no line break after the last row; /crlf adds one.
const std::string kTable = "h\r\nx,1,1,1,10,100\r\nx,1,2,2,20,200\r\nx,2,3,1,30,300";

// A server on loopback with one route per behaviour.
class HostileServer {
 public:
  // The port is bound before the thread starts, so Url() has its number as soon as the constructor
  // returns, and the wait at the end makes sure the server is accepting. Handlers that capture
  // this read stopping, which its initialiser has already set by then.
  HostileServer() {
    server.Get("/table", [](const httplib::Request&, httplib::Response& res) { res.set_content(kTable, "text/csv"); });
    server.Get("/crlf", [](const httplib::Request&, httplib::Response& res) { res.set_content(kTable + "\r\n", "text/csv"); });
    server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/csv"); });
    server.Get("/lf", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("h\nx,1,1,1,10,100\nx,2,3,1,30,300\n", "text/csv");
    });
    server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kTable + std::string(5000, '0'), "text/csv");
    });
    server.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
      // A chunked answer announces no length, so the cap can only be noticed while the body
      // arrives: four chunks of 512 are 2048 bytes, just over the 2000 allowed.
      res.set_chunked_content_provider("text/csv", [this](size_t, httplib::DataSink& sink) {
        std::string chunk(512, 'x');
        return !stopping && sink.write(chunk.data(), chunk.size());
      });
    });
    server.Get("/drip", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/csv", [this](size_t, httplib::DataSink& sink) {
        // One byte comes about every 400 ms, well inside 1 s, so a limit on the silence between
        // bytes would not end this download; only a deadline for the whole request does. Sleeping
        // in 100 ms steps lets the destructor stop it quickly.
        for (int i = 0; i < 4 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return !stopping && sink.write("h", 1);
      });
    });
    server.Get("/to-plain-http", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://example.com/export?format=csv");
    });
    server.Get("/to-table", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/table"); });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The flag goes first so that streaming handlers give up, then stop() ends the listening loop.
  // The join has to come before the members are destroyed, because the thread still uses server.
  ~HostileServer() {
    stopping = true;
    server.stop();
    thread.join();
  }
  // Each address carries a query so that the test can check that the log leaves it out.
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path + "?format=csv"; }
  httplib::Server server;
  std::thread thread;
  // Written by the test's thread and read by the server's handlers, hence atomic.
  std::atomic<bool> stopping{false};
  int port = 0;
};

struct DownloadCase {
  const char* name;
  const char* path;
  size_t levels;       // what the list holds afterwards (1: the list before, kept)
  const char* label;   // "success" or "fail"
  const char* reason;  // what the log says
};
void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class DownloadLimitsTest : public testsupport::EngineTest, public ::testing::WithParamInterface<DownloadCase> {
 protected:
  // The temporary stream closes at the end of its statement, so the file is complete before
  // LoadFrom reads it. 2000 bytes leave ample room for kTable.
  void SetUp() override {
    EngineTest::SetUp();
    auto file = dataDir / "settings.json";
    std::ofstream(file) << R"({"httpTimeoutSeconds": 1, "httpMaxBodyBytes": 2000})";
    engine::Settings::LoadFrom(file);
  }
  void TearDown() override {
    engine::Settings::Reset();
    EngineTest::TearDown();
  }
};

TEST_P(DownloadLimitsTest, TheListChangesOnlyForAWholeTableAndTheLogSaysWhereAndWhy) {
  const DownloadCase& c = GetParam();
  HostileServer server;
  // One level beforehand tells the outcomes apart: a kept list has 1 entry, a replaced one has 2.
  DataManager::Instance()->LevelList = {Level{}};
  engine::GameObject* g = engine::GameObject::CreateUI("loadWebButton");
  g->AddComponent<engine::Button>();
  engine::GameObject::CreateUI("label", g->transform())->AddComponent<engine::Text>();
  auto* l = g->AddComponent<LoadWebData>();
  l->url = server.Url(c.path);
  Frames(1);
  auto start = std::chrono::steady_clock::now();
  l->OnClick();
  // Up to 400 rounds of 10 ms, about 4 s. Frames have to run while waiting, and the limit keeps a
  // download that never ends from hanging the test.
  for (int i = 0; i < 400 && l->loading; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frames(1);
  }
  ASSERT_FALSE(l->loading) << "the download ended";
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "within the deadline";
  EXPECT_EQ(l->text->text, c.label);
  EXPECT_EQ(DataManager::Instance()->LevelList.size(), c.levels);
  // For the redirect cases too, this is the address first asked for, not the one the redirect
  // leads to.
  const std::string where = "level table from http://127.0.0.1:" + std::to_string(server.port) + c.path + ": ";
  EXPECT_TRUE(log.Contains(where)) << "the log names the address";
  EXPECT_TRUE(log.Contains(c.reason)) << "the log says why: " << c.reason;
  EXPECT_FALSE(log.Contains("format=csv")) << "the query stays out of the log";
}

// Rows are split at CR LF, so the /lf body counts as a single header line and has no rows. The
// names become part of the test names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Servers, DownloadLimitsTest,
    ::testing::Values(DownloadCase{"AWholeTable", "/table", 2, "success", "2 levels"},
                      DownloadCase{"ATableEndingInCrLf", "/crlf", 2, "success", "levels"},
                      DownloadCase{"ARedirectOnThisMachine", "/to-table", 2, "success", "levels"},
                      DownloadCase{"ARedirectToPlainHttpElsewhere", "/to-plain-http", 1, "fail",
                                   "redirect refused: only https addresses are allowed: http://example.com/export"},
                      DownloadCase{"EndlessRedirects", "/loop", 1, "fail", "more than 5 redirects"},
                      DownloadCase{"AnEmptyBody", "/empty", 1, "fail", "the level table has no rows"},
                      DownloadCase{"LineFeedsOnly", "/lf", 1, "fail", "the level table has no rows"},
                      DownloadCase{"ABodyOverTheCap", "/big", 1, "fail", "longer than 2000 bytes"},
                      DownloadCase{"AnEndlessBody", "/endless", 1, "fail", "longer than 2000 bytes"},
                      DownloadCase{"AServerThatDrips", "/drip", 1, "fail", "no complete answer within 1 s"}),
    [](const ::testing::TestParamInfo<DownloadCase>& i) { return std::string(i.param.name); });

}  // namespace
