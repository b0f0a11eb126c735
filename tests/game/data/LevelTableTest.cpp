// The level table and its download button, against a web server on this machine.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/DataManager.h"
#include "game/data/LevelTable.h"
#include "game/data/LoadWebData.h"
#include "platform/HttpClient.h"

#include <httplib.h>

#include <atomic>
#include <thread>

using namespace game;

// The first line is a header and is skipped. Level numbers 3, 3, 7 give two levels, the first
// holding rows a and b.
TEST(LevelTableTest, RowsBecomeLevelsByChangeOfLevelNumber) {
  const char* table = "id,level,size,type,atk,hp\r\n"
                      "a,3,1,1,10,100\r\n"
                      "b,3,3,2,20,200\r\n"
                      "c,7,2,1,30,300";
  auto rows = foundation::GameUtil::GetLevelDatas(table);
  ASSERT_EQ(rows.size(), 3u);
  // Row b: 20 atk + 200 hp.
  EXPECT_EQ(rows[1].power(), 220);
  auto levels = foundation::GameUtil::GetLevels(table);
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].enemies.size(), 2u);
  // Row a has size 1 and type 1, row b size 3 and type 2; the larger values come out as Big and as
  // Range.
  EXPECT_EQ(levels[0].enemies[0].Size, EnemySize::Small);
  EXPECT_FALSE(levels[0].enemies[0].Range);
  EXPECT_EQ(levels[0].enemies[1].Size, EnemySize::Big);
  EXPECT_TRUE(levels[0].enemies[1].Range);
  EXPECT_EQ(levels[0].enemies[1].Type, EnemyType::Enemy01);

  // A level is a run of equal numbers, not a group: 1, 1, 2, 1 gives three levels, because the
  // return to 1 opens a new one.
  EXPECT_EQ(foundation::GameUtil::GetLevels("h\r\nx,1,1,1,1,1\r\nx,1,1,1,1,1\r\nx,2,1,1,1,1\r\nx,1,1,1,1,1").size(), 3u);
  // Five fields instead of six, and below a word where a number belongs, both throw rather than
  // skip the row.
  EXPECT_THROW(foundation::GameUtil::GetLevels("h\r\nx,1,1,1,1"), std::invalid_argument);
  EXPECT_THROW(foundation::GameUtil::GetLevels("h\r\nx,1,1,1,ten,1"), std::invalid_argument);
}

namespace {
// A small web server on loopback, answering /export?format=csv.
class TableServer {
 public:
  // The handler keeps its own copy of body, since it runs long after the constructor's parameters
  // are gone.
  explicit TableServer(std::string body, int status = 200) {
    server.Get("/export", [this, body, status](const httplib::Request& req, httplib::Response& res) {
      // Counted before the format check, so a request answered with 400 counts as well.
      ++requests;
      if (req.get_param_value("format") != "csv") {
        res.status = 400;
        return;
      }
      // The delay keeps the first download under way while the test presses again and reads the
      // label.
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      res.status = status;
      res.set_content(body, "text/csv");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind return, so the join can finish; destroying a thread that is
  // still joinable would end the program.
  ~TableServer() {
    server.stop();
    thread.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/export?format=csv"; }
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> requests{0};
};
}  // namespace

class LoadWebDataTest : public testsupport::EngineTest {
 protected:
  // The button, the label and the url are all in place before the first frame runs. Tests then
  // reach the parts through l->button and l->text.
  LoadWebData* MakeButton(const std::string& url) {
    engine::GameObject* g = engine::GameObject::CreateUI("loadWebButton");
    g->AddComponent<engine::Button>();
    engine::GameObject* label = engine::GameObject::CreateUI("label", g->transform());
    label->AddComponent<engine::Text>()->text = "Load";
    auto* l = g->AddComponent<LoadWebData>();
    l->url = url;
    Frames(1);
    return l;
  }
  // Frames until the download has ended, at most a few seconds of real waiting.
  void WaitDone(LoadWebData* l) {
    // 500 rounds of 10 ms, about 5 s at most. The ASSERT below leaves only this helper, so a test
    // that calls it goes on after a failure.
    for (int i = 0; i < 500 && l->loading; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frames(1);
    }
    ASSERT_FALSE(l->loading);
  }
  std::string Label(LoadWebData* l) { return l->text->text; }
};

// No frame runs between the two presses, so the second meets a download already under way. The
// list is emptied first, so the two levels can only come from the server.
TEST_F(LoadWebDataTest, ASuccessfulDownloadReplacesTheLevelListAndTwoPressesStartOneDownload) {
  TableServer server("h\r\nx,1,1,1,10,100\r\nx,1,2,2,20,200\r\nx,2,3,1,30,300");
  DataManager::Instance()->LevelList.clear();
  LoadWebData* l = MakeButton(server.Url());
  l->button->Press();
  l->button->Press();
  EXPECT_EQ(Label(l), "loading..");
  WaitDone(l);
  EXPECT_EQ(server.requests.load(), 1);
  EXPECT_EQ(Label(l), "success");
  EXPECT_EQ(DataManager::Instance()->LevelList.size(), 2u);
}

// The two cases fail at different stages: the first at the HTTP status, the second at parsing,
// where a row of two fields is too short.
TEST_F(LoadWebDataTest, AFailedOrUnreadableDownloadKeepsTheListAndFreesTheButton) {
  struct Case {
    const char* name;
    std::string body;
    int status;
  } cases[] = {{"server error", "oops", 500}, {"unreadable table", "h\r\nonly,two", 200}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableServer server(c.body, c.status);
    DataManager::Instance()->LevelList = {Level{}};
    LoadWebData* l = MakeButton(server.Url());
    l->OnClick();
    WaitDone(l);
    EXPECT_EQ(Label(l), "fail");
    EXPECT_EQ(DataManager::Instance()->LevelList.size(), 1u);
    l->OnClick();
    EXPECT_TRUE(l->loading) << "the button works again";
    // The server goes away at the end of each round, so the second download is waited for too.
    WaitDone(l);
  }
}

// The refusal takes the same path as other failures: the label says fail and loading ends, with
// the reason logged as an error.
TEST_F(LoadWebDataTest, PlainHttpIsRefusedOutsideThisMachine) {
  LoadWebData* l = MakeButton("http://example.com/export?format=csv");
  l->OnClick();
  WaitDone(l);
  EXPECT_EQ(Label(l), "fail");
  EXPECT_TRUE(log.Contains("only https", engine::LogLevel::Error));
}

TEST(UrlTest, SplitsAddresses) {
  platform::Url u;
  ASSERT_TRUE(platform::ParseUrl("https://docs.example.org/spreadsheets/d/abc/export?format=csv", u));
  EXPECT_EQ(u.host, "docs.example.org");
  EXPECT_EQ(u.port, 443);
  EXPECT_EQ(u.pathAndQuery, "/spreadsheets/d/abc/export?format=csv");
  // An address with a query but no path gets "/" put before the query.
  ASSERT_TRUE(platform::ParseUrl("http://127.0.0.1:8080?x=1", u));
  EXPECT_EQ(u.port, 8080);
  EXPECT_EQ(u.pathAndQuery, "/?x=1");
  EXPECT_TRUE(u.IsLoopback());
  EXPECT_FALSE(platform::ParseUrl("ftp://host/file", u));
  // 99999 is above 65535, the highest port number.
  EXPECT_FALSE(platform::ParseUrl("https://host:99999/", u));
}

// A refused address is reported through the callback like any other answer. No engine runs frames
// here, so the test calls DeliverFinished itself before it looks at the result.
TEST(HttpClientTest, RefusedAddressesAnswerWithTheReason) {
  std::string error;
  bool called = false;
  platform::HttpClient::Get("http://example.com/x", [&](const platform::HttpResponse& r) {
    called = true;
    error = r.error;
  });
  platform::HttpClient::DeliverFinished();
  EXPECT_TRUE(called);
  EXPECT_EQ(error, "only https addresses are allowed: http://example.com/x");
}
