// The profile tool: what it prints, and that import checks a record and keeps the previous one.
#include "support/EngineFixture.h"

#include "app/ProfileCommand.h"
#include "engine/PlayerPrefs.h"
#include "game/data/Profile.h"

#include <fstream>
#include <sstream>

namespace {
struct ToolRun {
  int code;
  std::string out, err;
};
ToolRun Profile(std::vector<std::string> args, const std::string& dir) {
  args.push_back("--data-dir");
  args.push_back(dir);
  std::ostringstream out, err;
  int code = app::RunProfileCommand(args, out, err);
  return {code, out.str(), err.str()};
}
std::string Stored(const std::string& dir, const char* key) {
  engine::PlayerPrefs::Open(dir);
  std::string v = engine::PlayerPrefs::GetString(key);
  engine::PlayerPrefs::Close();
  return v;
}
}  // namespace

TEST(ProfileCommandTest, ShowAndSavedFormReadWithoutWriting) {
  auto dir = testsupport::FreshDataDir().string();
  ToolRun saved = Profile({"saved-form"}, dir);
  EXPECT_EQ(saved.code, 0);
  EXPECT_EQ(saved.out.rfind("{\"PlayNumber\":0,\"Level\":1,", 0), 0u) << saved.out;
  ToolRun shown = Profile({"show"}, dir);
  EXPECT_NE(shown.out.find("\n  \"Level\": 1,"), std::string::npos);
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), "") << "looking does not create a record";
}

TEST(ProfileCommandTest, ImportChecksTheRecordAndKeepsThePreviousOneAsBackup) {
  auto dir = testsupport::FreshDataDir().string();
  std::string good = dir + "/good.json", bad = dir + "/bad.json", unknownHero = dir + "/hero.json";
  std::ofstream(good) << R"({"Level":4,"CoinAmount":90})";
  std::ofstream(bad) << R"({"Level":4,)";
  std::ofstream(unknownHero) << R"({"heros":[{"Type1":0,"Type2":9,"Type3":1}]})";

  EXPECT_EQ(Profile({"import", bad}, dir).code, 1);
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), "") << "a bad file stores nothing";
  ToolRun first = Profile({"import", good}, dir);
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), R"({"Level":4,"CoinAmount":90})");
  std::ofstream(good) << R"({"Level":5})";
  EXPECT_EQ(Profile({"import", good}, dir).code, 0);
  EXPECT_EQ(Stored(dir, game::Profile::backupKey), R"({"Level":4,"CoinAmount":90})");

  ToolRun warned = Profile({"import", unknownHero}, dir);
  EXPECT_NE(warned.err.find("left out"), std::string::npos) << warned.err;

  std::string exported = dir + "/out.json";
  EXPECT_EQ(Profile({"export", exported}, dir).code, 0);
  std::stringstream ss;
  ss << std::ifstream(exported).rdbuf();
  EXPECT_EQ(ss.str(), Stored(dir, game::Profile::saveKey));
}

TEST(ProfileCommandTest, UsageErrorsExitWithTwo) {
  auto dir = testsupport::FreshDataDir().string();
  EXPECT_EQ(Profile({}, dir).code, 2);
  EXPECT_EQ(Profile({"import"}, dir).code, 2);
  EXPECT_EQ(Profile({"frobnicate"}, dir).code, 2);
}
