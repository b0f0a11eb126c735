// `tidemerge battle`: one battle headless, one JSON line, the record changed as a real battle does.
#include "app/BattleCommand.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace {

// The exit code, the parsed result line and the error text of one in-process battle.
struct CommandRun {
  int code;
  engine::Json line;
  std::string err;
};

CommandRun Battle(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = app::RunBattleCommand(args, out, err);
  // A usage error prints no result line, so the JSON stays null instead of parsing an empty
  // string.
  engine::Json j = out.str().empty() ? engine::Json() : engine::Json::parse(out.str());
  return {code, j, err.str()};
}

// The folder outlives a single Battle call, so a second call in the same test continues the same
// player unless the test removes it.
class BattleCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testsupport::FreshDataDir(); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::vector<std::string> Args(std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--data-dir", dir.string()});
    return extra;
  }
  std::filesystem::path dir;
};

TEST_F(BattleCommandTest, ANewPlayersFirstBattleIsWonAndRepeatsWithTheSameSeed) {
  CommandRun first = Battle(Args({"--seed", "3"}));
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.line["level"], 1);
  EXPECT_EQ(first.line["result"], "win");
  EXPECT_EQ(first.line["enemy_health"], 0);
  EXPECT_GT(first.line["hero_health"].get<int>(), 0);
  EXPECT_GT(first.line["frames"].get<int>(), 0);

  // Without this the second battle would start from the record the first one left, and not as a
  // new player.
  std::filesystem::remove_all(dir);
  CommandRun again = Battle(Args({"--seed", "3"}));
  // Wall time differs from run to run. Everything else, simulated time included, must repeat.
  first.line.erase("wall_seconds");
  again.line.erase("wall_seconds");
  EXPECT_EQ(first.line, again.line);
}

TEST_F(BattleCommandTest, TheRecordChangesAsInARealBattle) {
  CommandRun lost = Battle(Args({"--seed", "5", "--level", "10", "--heroes", "1"}));
  ASSERT_EQ(lost.code, 0) << lost.err;
  EXPECT_EQ(lost.line["level"], 10);
  // Rules out a timeout first, so that below anything other than a loss is a win.
  ASSERT_NE(lost.line["result"], "timeout");
  engine::EngineOptions o;
  o.dataDir = dir.string();
  // Opens the folder as the game would, after the command is done with it, to read what was really
  // stored. Shutdown at the end frees the engine for the next test.
  engine::Engine::Init(o);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastLevelLose"), lost.line["result"] == "lose" ? 1 : 0);
  EXPECT_FALSE(engine::PlayerPrefs::GetString("EnimiesOldLevel").empty());
  engine::Json record = engine::Json::parse(engine::PlayerPrefs::GetString("UserDataKey"));
  EXPECT_EQ(record["PlayNumber"], 1);
  engine::Engine::Shutdown();
}

// A new folder is a simulation's: its record is stored, but its analytics events and ad revenue stay in
// memory. A folder that already holds a record is a player's, and keeps both as the game does.
TEST_F(BattleCommandTest, ANewFolderKeepsOnlyTheRecordAndAPlayersFolderKeepsEventsAndRevenueToo) {
  CommandRun fresh = Battle(Args({"--seed", "3"}));
  ASSERT_EQ(fresh.code, 0) << fresh.err;
  EXPECT_TRUE(std::filesystem::exists(dir / engine::PlayerPrefs::kFileName));
  EXPECT_FALSE(std::filesystem::exists(dir / "analytics.sqlite3"));
  EXPECT_FALSE(std::filesystem::exists(dir / "revenue.sqlite3"));
  // The folder now holds the first battle's record, so the same command takes it for a player's
  // and writes both databases.
  CommandRun again = Battle(Args({"--seed", "3"}));
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "analytics.sqlite3"));
  EXPECT_TRUE(std::filesystem::exists(dir / "revenue.sqlite3"));
}

// The program's own battle ends its process without a teardown: what it stored must be what a battle
// that tears down stores.
TEST_F(BattleCommandTest, TheProgramsBattleStoresTheSameRecordAsOneThatTearsDown) {
  // The two battles need separate folders, so that each starts from nothing and their stored
  // records can be compared.
  const std::filesystem::path other = testsupport::FreshDataDir();
  std::string printed;
  const std::string command = std::string(TIDEMERGE_PROGRAM) + " battle --seed 3 --level 4 --heroes 2 --data-dir " +
                              other.string() + " 2>/dev/null";
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) printed.append(buffer.data(), n);
    // pclose returns the process's exit status, so 0 shows that the battle ended normally even
    // without a teardown.
    EXPECT_EQ(pclose(p), 0);
  }
  CommandRun inProcess = Battle(Args({"--seed", "3", "--level", "4", "--heroes", "2"}));
  ASSERT_EQ(inProcess.code, 0) << inProcess.err;
  engine::Json fromProcess = engine::Json::parse(printed);
  fromProcess.erase("wall_seconds");
  inProcess.line.erase("wall_seconds");
  EXPECT_EQ(fromProcess, inProcess.line);
  // Joins the three stored values with a bar so that one comparison covers them. The store is
  // opened read-only, so looking at it changes nothing.
  auto stored = [](const std::filesystem::path& folder) {
    engine::EngineOptions o;
    o.dataDir = folder.string();
    o.readOnlyStore = true;
    engine::Engine::Init(o);
    std::string record = engine::PlayerPrefs::GetString("UserDataKey") + "|" +
                         std::to_string(engine::PlayerPrefs::GetInt("LastLevelLose")) + "|" +
                         engine::PlayerPrefs::GetString("EnimiesOldLevel");
    engine::Engine::Shutdown();
    return record;
  };
  const std::string record = stored(other);
  // Two missing records would also compare equal, so this first proves that the battle was stored.
  EXPECT_NE(record.find("\"PlayNumber\":1"), std::string::npos) << record;
  EXPECT_EQ(record, stored(dir));
  std::filesystem::remove_all(other);
}

TEST_F(BattleCommandTest, FromLevelThreeASkillIsTakenAndAutoFiresItWheneverReady) {
  // Skills are left at their default here: one is picked but never fired, and the battle still has
  // to finish.
  CommandRun none = Battle(Args({"--seed", "4", "--level", "3", "--heroes", "2"}));
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_NE(none.line["result"], "timeout") << "the pick must not hold the fight";
  EXPECT_EQ(none.line["skills_fired"], 0);
  // Starts again as a new player, so the two runs differ only in the skills option.
  std::filesystem::remove_all(dir);
  CommandRun fired = Battle(Args({"--seed", "4", "--level", "3", "--heroes", "2", "--skills", "auto"}));
  ASSERT_EQ(fired.code, 0) << fired.err;
  EXPECT_GE(fired.line["skills_fired"].get<int>(), 1);
}

TEST_F(BattleCommandTest, BadWordsAreUsageErrors) {
  // These call Battle without Args, so no data folder is named; the words alone must be refused,
  // with code 2.
  EXPECT_EQ(Battle({"--skills", "sometimes"}).code, 2);
  EXPECT_EQ(Battle({"--level", "0"}).code, 2);
  EXPECT_EQ(Battle({"--heroes", "many"}).code, 2);
  EXPECT_EQ(Battle({"--seed"}).code, 2);
  EXPECT_EQ(Battle({"--frobnicate"}).code, 2);
  EXPECT_EQ(Battle({"--frame-dt", "0"}).code, 2);
  // The option takes a comma-separated list, and an empty entry in it is an error, not a value to
  // skip.
  EXPECT_EQ(Battle({"--frame-dt", "0.02,,0.1"}).code, 2);
  EXPECT_EQ(Battle({"--frame-dt", "fast"}).code, 2);
}

// A battle played at a window's frame rates, steady or uneven, ends as it does at 60 frames a second:
// the same side wins, in about the same time (within one attack's swing).
struct FrameRateCase {
  const char* name;
  const char* frameDt;
};

// Pairs the battle's words with a label for failure messages, since one test body goes through
// several battles.
struct FrameRateBattle {
  const char* name;
  std::vector<std::string> args;
};

// Adds the frame rate parameter to the battle fixture and so keeps its fresh folder and Args.
class BattleFrameRateTest : public BattleCommandTest, public ::testing::WithParamInterface<FrameRateCase> {};

TEST_P(BattleFrameRateTest, EndsAsAtSixtyFramesASecond) {
  const FrameRateBattle battles[] = {
      {"a new player's first battle, seed 5", {"--seed", "5", "--level", "1", "--heroes", "1"}},
      {"a new player's first battle, seed 7", {"--seed", "7", "--level", "1", "--heroes", "1"}},
      {"six against six", {"--seed", "4", "--level", "6", "--heroes", "6"}},
  };
  for (const FrameRateBattle& b : battles) {
    // Removed before both battles of each pair, so the steady and the altered run start from the
    // same empty record.
    std::filesystem::remove_all(dir);
    CommandRun steady = Battle(Args(b.args));
    ASSERT_EQ(steady.code, 0) << steady.err;
    std::filesystem::remove_all(dir);
    std::vector<std::string> args = b.args;
    args.insert(args.end(), {"--frame-dt", GetParam().frameDt});
    CommandRun run = Battle(Args(args));
    ASSERT_EQ(run.code, 0) << run.err;
    // Two timeouts would agree on the result without showing anything, so the steady battle must
    // have a real end.
    EXPECT_NE(steady.line["result"], "timeout") << b.name;
    EXPECT_EQ(run.line["result"], steady.line["result"]) << b.name;
    // Compares simulated seconds, not frames, because the frame count changes with the rate. An
    // end at 20.0 against 21.2 passes, and 20.0 against 21.8 does not.
    EXPECT_NEAR(run.line["sim_seconds"].get<double>(), steady.line["sim_seconds"].get<double>(), 1.5) << b.name;
  }
}

// The values are seconds per frame: 0.05 is 1/20. The uneven case lists 1/60 and 1/12, which
// average 0.05 as well. GoogleTest allows no spaces or dots in these names, so the rates are
// spelled out.
INSTANTIATE_TEST_SUITE_P(FrameRates, BattleFrameRateTest,
                         ::testing::Values(FrameRateCase{"ThirtyFps", "0.0333333"}, FrameRateCase{"TwentyFps", "0.05"},
                                           FrameRateCase{"TenFps", "0.1"},
                                           FrameRateCase{"UnevenSixtyAndTwelveFps", "0.0166667,0.0833333"}),
                         [](const ::testing::TestParamInfo<FrameRateCase>& info) { return std::string(info.param.name); });

}  // namespace
