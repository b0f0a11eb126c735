// `tidemerge battle`: one battle headless, one JSON line, the record changed as a real battle does.
#include "app/BattleCommand.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

struct CommandRun {
  int code;
  engine::Json line;
  std::string err;
};

CommandRun Battle(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = app::RunBattleCommand(args, out, err);
  engine::Json j = out.str().empty() ? engine::Json() : engine::Json::parse(out.str());
  return {code, j, err.str()};
}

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

  std::filesystem::remove_all(dir);
  CommandRun again = Battle(Args({"--seed", "3"}));
  first.line.erase("wall_seconds");
  again.line.erase("wall_seconds");
  EXPECT_EQ(first.line, again.line);
}

TEST_F(BattleCommandTest, TheRecordChangesAsInARealBattle) {
  CommandRun lost = Battle(Args({"--seed", "5", "--level", "10", "--heroes", "1"}));
  ASSERT_EQ(lost.code, 0) << lost.err;
  EXPECT_EQ(lost.line["level"], 10);
  ASSERT_NE(lost.line["result"], "timeout");
  engine::EngineOptions o;
  o.dataDir = dir.string();
  engine::Engine::Init(o);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("LastLevelLose"), lost.line["result"] == "lose" ? 1 : 0);
  EXPECT_FALSE(engine::PlayerPrefs::GetString("EnimiesOldLevel").empty());
  engine::Json record = engine::Json::parse(engine::PlayerPrefs::GetString("UserDataKey"));
  EXPECT_EQ(record["PlayNumber"], 1);
  engine::Engine::Shutdown();
}

TEST_F(BattleCommandTest, FromLevelThreeASkillIsTakenAndAutoFiresItWheneverReady) {
  CommandRun none = Battle(Args({"--seed", "4", "--level", "3", "--heroes", "2"}));
  ASSERT_EQ(none.code, 0) << none.err;
  EXPECT_NE(none.line["result"], "timeout") << "the pick must not hold the fight";
  EXPECT_EQ(none.line["skills_fired"], 0);
  std::filesystem::remove_all(dir);
  CommandRun fired = Battle(Args({"--seed", "4", "--level", "3", "--heroes", "2", "--skills", "auto"}));
  ASSERT_EQ(fired.code, 0) << fired.err;
  EXPECT_GE(fired.line["skills_fired"].get<int>(), 1);
}

TEST_F(BattleCommandTest, BadWordsAreUsageErrors) {
  EXPECT_EQ(Battle({"--skills", "sometimes"}).code, 2);
  EXPECT_EQ(Battle({"--level", "0"}).code, 2);
  EXPECT_EQ(Battle({"--heroes", "many"}).code, 2);
  EXPECT_EQ(Battle({"--seed"}).code, 2);
  EXPECT_EQ(Battle({"--frobnicate"}).code, 2);
}

}  // namespace
