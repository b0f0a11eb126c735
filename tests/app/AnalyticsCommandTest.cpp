// `tidemerge analytics` over a store with a few sessions' events.
#include "support/EngineFixture.h"

#include "app/AnalyticsCommand.h"
#include "platform/EventStore.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Gives each test its own data folder, removed afterwards, so event ids start afresh and no test
// sees another's store.
class AnalyticsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testsupport::FreshDataDir(); }
  void TearDown() override { fs::remove_all(dir); }
  // Writes one event per name, in order, all with the same time, session and level. The store is
  // local, so it is destroyed before a command reads the file.
  void Store(const std::vector<std::string>& names) {
    platform::EventStore store;
    std::string error;
    ASSERT_TRUE(store.Open(dir / platform::EventStore::kFileName, error)) << error;
    std::vector<platform::StoredEvent> events;
    for (const std::string& n : names) {
      platform::StoredEvent e;
      e.timeMs = 1766640000123;  // 2025-12-25T05:20:00.123Z
      e.session = 1;
      e.level = 1;
      e.name = n;
      // Only merge carries parameters, one text and one whole number, so the JSON column is
      // checked with both types.
      if (n == "merge") e.parameters = {{"hero", std::string("Crab")}, {"rarity", int64_t{1}}};
      events.push_back(e);
    }
    ASSERT_TRUE(store.Append(events));
  }
  int Run(std::vector<std::string> words) {
    // Every run is pointed at the test's folder, and both streams are emptied so that a check sees
    // the latest run alone.
    words.insert(words.end(), {"--data-dir", dir.string()});
    out.str("");
    err.str("");
    return app::RunAnalyticsCommand(words, out, err);
  }
  fs::path dir;
  std::ostringstream out, err;
};

}  // namespace

TEST_F(AnalyticsCommandTest, ListShowsTheNewestEventsOldestFirst) {
  Store({"level_start1", "merge", "battle_start", "level_win1"});
  // Four events are stored and three asked for, so ids 2 to 4 remain and the first row is the
  // merge, id 2.
  ASSERT_EQ(Run({"list", "--last", "3"}), 0) << err.str();
  std::istringstream lines(out.str());
  std::string header, first, line;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header, "id\ttime\tsession\tlevel\tname\tparameters");
  EXPECT_EQ(first, "2\t2025-12-25T05:20:00.123Z\t1\t1\tmerge\t{\"hero\":\"Crab\",\"rarity\":1}");
  // Starts at 1 because the first row has already been read.
  int rows = 1;
  while (std::getline(lines, line)) ++rows;
  EXPECT_EQ(rows, 3);
}

TEST_F(AnalyticsCommandTest, CountsAndTheFunnelPerLevel) {
  // Nine events in all. level_start_bad has no level number, so it counts towards the total but
  // gives no funnel row.
  Store({"level_start1", "level_win1", "level_start2", "level_start2", "level_win2", "level_start10", "level_lose10",
         "level_start_bad", "battle_start"});
  ASSERT_EQ(Run({"counts"}), 0);
  // The count is padded to 8 characters, then come 2 spaces and the 12 of the name: 22 in all.
  EXPECT_EQ(out.str().substr(0, 22), "       2  level_start2");
  EXPECT_NE(out.str().find("       9  (all events)"), std::string::npos);
  ASSERT_EQ(Run({"funnel"}), 0);
  // Levels sort as numbers, so 10 follows 2. Level 2 has two starts and one win, hence 50%; level
  // 10 was only lost.
  EXPECT_EQ(out.str(),
            "level  starts    wins  win rate\n"
            "    1       1       1      100%\n"
            "    2       2       1       50%\n"
            "   10       1       0        0%\n");
  const fs::path svg = dir / "funnel.svg";
  ASSERT_EQ(Run({"funnel", "--svg", svg.string()}), 0) << err.str();
  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(text.str().rfind("<svg", 0), 0u);
  EXPECT_NE(text.str().find("<title>level 2 starts: 2</title>"), std::string::npos);
  EXPECT_NE(text.str().find("</svg>"), std::string::npos);
}

TEST_F(AnalyticsCommandTest, MistakesAndAMissingStoreAreReported) {
  struct Case {
    std::vector<std::string> words;
    int code;
    const char* message;
  };
  // Code 2 marks a mistake in the words and 1 a command that was understood but failed. The last
  // case relies on nothing having been stored yet.
  for (const Case& c : {Case{{}, 2, "missing command"}, Case{{"graph"}, 2, "unknown command graph"},
                        Case{{"list", "--last", "0"}, 2, "--last needs a whole number above 0"},
                        Case{{"counts", "--svg", "x.svg"}, 2, "--svg goes with funnel"},
                        Case{{"list", "--colour"}, 2, "unknown option --colour"},
                        Case{{"list"}, 1, "no event store"}}) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Run(c.words), c.code);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
  EXPECT_FALSE(fs::exists(dir / platform::EventStore::kFileName)) << "reading never creates a store";
  // With a store in place, the missing folder for the SVG is what makes the next run fail.
  Store({"level_start1"});
  EXPECT_EQ(Run({"funnel", "--svg", (dir / "no-such-folder" / "f.svg").string()}), 1);
  EXPECT_NE(err.str().find("cannot write"), std::string::npos);
  EXPECT_EQ(Run({"--help"}), 0);
}

TEST(FunnelSvgTest, AnEmptyFunnelSaysSo) {
  EXPECT_NE(app::FunnelSvg({}).find("no levels played yet"), std::string::npos);
}
