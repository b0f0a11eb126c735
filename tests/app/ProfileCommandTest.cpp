// The profile tool: what it prints, and that import checks a record and keeps the previous one.
#include "support/EngineFixture.h"

#include "app/ProfileCommand.h"
#include "engine/PlayerPrefs.h"
#include "game/data/Profile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {
struct ToolRun {
  int code;
  std::string out, err;
};
// Appends the data folder and gives the tool new streams, so code, out and err all belong to this
// one run. With empty args the tool gets the folder option but no subcommand.
ToolRun Profile(std::vector<std::string> args, const std::string& dir) {
  args.push_back("--data-dir");
  args.push_back(dir);
  std::ostringstream out, err;
  int code = app::RunProfileCommand(args, out, err);
  return {code, out.str(), err.str()};
}
// Reads a key straight from the store, independently of the tool under test, and closes it again
// so that the next tool run starts with no store left open by the test. The tests take "" to mean
// that nothing is stored under the key.
std::string Stored(const std::string& dir, const char* key) {
  engine::PlayerPrefs::Open(dir);
  std::string v = engine::PlayerPrefs::GetString(key);
  engine::PlayerPrefs::Close();
  return v;
}
// Takes the last key as the newest backup, so it relies on BackupKeys listing the oldest first.
// The keys are fetched while the store is open; "" means there is no backup.
std::string LatestBackup(const std::string& dir) {
  engine::PlayerPrefs::Open(dir);
  std::vector<std::string> keys = game::Profile::BackupKeys();
  std::string v = keys.empty() ? "" : engine::PlayerPrefs::GetString(keys.back());
  engine::PlayerPrefs::Close();
  return v;
}
}  // namespace

TEST(ProfileCommandTest, ShowAndSavedFormReadWithoutWriting) {
  auto dir = testsupport::FreshDataDir().string();
  ToolRun saved = Profile({"saved-form"}, dir);
  EXPECT_EQ(saved.code, 0);
  // rfind with position 0 tests for a prefix: the saved form is compact and starts with the
  // defaults of a new record, while show below prints the same data indented by two spaces.
  EXPECT_EQ(saved.out.rfind("{\"PlayNumber\":0,\"Level\":1,", 0), 0u) << saved.out;
  ToolRun shown = Profile({"show"}, dir);
  EXPECT_NE(shown.out.find("\n  \"Level\": 1,"), std::string::npos);
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), "") << "looking does not create a record";
}

// The order of imports matters. The broken file goes first, while the store is empty, so anything
// found there would have come from it. Level 4 is then stored, and importing Level 5 over it must
// move the Level 4 text to a backup.
TEST(ProfileCommandTest, ImportChecksTheRecordAndKeepsThePreviousOneAsBackup) {
  auto dir = testsupport::FreshDataDir().string();
  std::string good = dir + "/good.json", bad = dir + "/bad.json", unknownHero = dir + "/hero.json";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the tool reads it.
  std::ofstream(good) << R"({"Level":4,"CoinAmount":90})";
  std::ofstream(bad) << R"({"Level":4,)";
  std::ofstream(unknownHero) << R"({"heros":[{"Type1":0,"Type2":9,"Type3":1}]})";

  EXPECT_EQ(Profile({"import", bad}, dir).code, 1);
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), "") << "a bad file stores nothing";
  ToolRun first = Profile({"import", good}, dir);
  EXPECT_EQ(first.code, 0) << first.err;
  // The text is stored as it was in the file: the members the record leaves out are not filled in
  // with defaults.
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), R"({"Level":4,"CoinAmount":90})");
  std::ofstream(good) << R"({"Level":5})";
  EXPECT_EQ(Profile({"import", good}, dir).code, 0);
  EXPECT_EQ(LatestBackup(dir), R"({"Level":4,"CoinAmount":90})");

  ToolRun refused = Profile({"import", unknownHero}, dir);
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("heros[0] has no three animals"), std::string::npos) << refused.err;

  std::string exported = dir + "/out.json";
  EXPECT_EQ(Profile({"export", exported}, dir).code, 0);
  std::stringstream ss;
  ss << std::ifstream(exported).rdbuf();
  // Compared byte for byte, so even a line break added by export would fail.
  EXPECT_EQ(ss.str(), Stored(dir, game::Profile::saveKey));
}

TEST(ProfileCommandTest, UsageErrorsExitWithTwo) {
  auto dir = testsupport::FreshDataDir().string();
  EXPECT_EQ(Profile({}, dir).code, 2);
  EXPECT_EQ(Profile({"import"}, dir).code, 2);
  EXPECT_EQ(Profile({"frobnicate"}, dir).code, 2);
}

namespace {
struct ImportCase {
  const char* name;
  const char* record;
  const char* refusal;  // a fragment of the message naming the member; "" when the import is accepted
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ImportCase; without it a failure would show the struct as raw bytes.
void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class ProfileImportTest : public ::testing::TestWithParam<ImportCase> {};

// Each case takes one of two paths. A refusal must exit with 1, name the member on err and leave
// the store without a record; an accepted record must exit with 0 and leave something stored,
// whose exact text is not checked here.
TEST_P(ProfileImportTest, AnImportRefusesWhatItWouldHaveToChangeNamingTheMember) {
  const ImportCase& c = GetParam();
  auto dir = testsupport::FreshDataDir().string();
  std::string file = dir + "/record.json";
  std::ofstream(file) << c.record;
  ToolRun run = Profile({"import", file}, dir);
  if (*c.refusal) {
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.err.find(c.refusal), std::string::npos) << run.err;
    EXPECT_EQ(Stored(dir, game::Profile::saveKey), "") << "nothing is stored";
  } else {
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(Stored(dir, game::Profile::saveKey), "");
  }
}

// Builds a record of n identical valid heroes, so the roster size is the only thing that can get
// it refused. The comma goes before every hero but the first; n = 0 would give an empty list.
std::string ManyHeroes(size_t n) {
  std::string s = R"({"heros":[)";
  for (size_t i = 0; i < n; ++i) s += std::string(i ? "," : "") + R"({"RankType":1,"Damage":5,"Hp":50,"types":[0,1,2]})";
  return s + "]}";
}
// ImportCase keeps bare pointers, so the strings behind c_str() must live as long as the tests do;
// hence constants at namespace scope. The two sizes sit on either side of the limit: 1001 heroes
// are refused, 1000 accepted.
const std::string kTooMany = ManyHeroes(game::kMaxHeroes + 1);
const std::string kFull = ManyHeroes(game::kMaxHeroes);

// The numbers are picked at the edges. 4294967297 is 2^32 + 1 and would become a harmless-looking
// 1 if cut to 32 bits before the range check; 2147483648 is one more than the largest 32-bit int.
// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Records, ProfileImportTest,
    ::testing::Values(ImportCase{"CoinsBeyondInt", R"({"CoinAmount":4294967297})", "CoinAmount 4294967297 is out of range"},
                      ImportCase{"NegativeCoins", R"({"CoinAmount":-1})", "CoinAmount -1 is out of range"},
                      ImportCase{"LevelZero", R"({"Level":0})", "Level 0 is out of range"},
                      ImportCase{"NegativeAnimalCount", R"({"animalNumberDic":{"Whale":-3}})", "animalNumberDic.Whale -3"},
                      ImportCase{"DamageBeyondInt", R"({"heros":[{"RankType":1,"types":[0,1,2],"Damage":2147483648}]})",
                                 "heros[0].Damage 2147483648 is out of range"},
                      ImportCase{"RankTypeSix", R"({"heros":[{"RankType":6,"types":[0,1,2]}]})", "heros[0].RankType 6 is not a rank"},
                      ImportCase{"RankTypeMissing", R"({"heros":[{"types":[0,1,2]}]})", "heros[0].RankType"},
                      ImportCase{"AMemberOfTheWrongKind", R"({"SoundOn":"yes"})", "SoundOn is not true or false"},
                      ImportCase{"MoreHeroesThanARosterHolds", kTooMany.c_str(), "heros holds 1001 heroes"},
                      ImportCase{"AFullRoster", kFull.c_str(), ""},
                      ImportCase{"TypesOutOfOrderAreSortedNotRefused", R"({"heros":[{"RankType":2,"types":[4,1,0]}]})", ""}),
    [](const ::testing::TestParamInfo<ImportCase>& i) { return std::string(i.param.name); });

TEST(ProfileCommandStoreTest, AnImportIntoAStoreThatCannotBeOpenedFailsAndSaysWhy) {
  auto dir = testsupport::FreshDataDir();
  std::filesystem::create_directories(dir / engine::PlayerPrefs::kFileName);  // a folder where the store should be
  std::string file = (dir / "record.json").string();
  std::ofstream(file) << R"({"Level":4})";
  ToolRun run = Profile({"import", file}, dir.string());
  EXPECT_EQ(run.code, 1);
  // Success must not be announced before the write is known to have worked.
  EXPECT_EQ(run.out.find("imported"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the record cannot be stored"), std::string::npos) << run.err;
}

TEST(ProfileCommandStoreTest, ShowAndExportOnlyReadTheStore) {
  auto dir = testsupport::FreshDataDir().string();
  engine::PlayerPrefs::Open(dir);
  // Written directly because import would refuse rank 9. This gives show and export a damaged
  // record that they could be tempted to repair.
  engine::PlayerPrefs::SetString(game::Profile::saveKey, R"({"Level":3,"heros":[{"RankType":9,"types":[0,1,2]}]})");
  engine::PlayerPrefs::Close();
  // Taken after Close, so the test's own write is already in the file time.
  auto stamp = std::filesystem::last_write_time(std::filesystem::path(dir) / engine::PlayerPrefs::kFileName);
  ToolRun shown = Profile({"show"}, dir);
  EXPECT_EQ(shown.code, 0) << shown.err;
  EXPECT_NE(shown.out.find("\"Level\": 3"), std::string::npos);
  EXPECT_EQ(Profile({"export", dir + "/out.json"}, dir).code, 0);
  EXPECT_EQ(LatestBackup(dir), "") << "a look at a damaged record keeps no backup: the record stays as it is";
  EXPECT_EQ(Stored(dir, game::Profile::saveKey), R"({"Level":3,"heros":[{"RankType":9,"types":[0,1,2]}]})");
  // Checked after Stored and LatestBackup have run too, so opening the store just to read it must
  // not touch the file either.
  EXPECT_EQ(std::filesystem::last_write_time(std::filesystem::path(dir) / engine::PlayerPrefs::kFileName), stamp);
  auto empty = testsupport::FreshDataDir();
  EXPECT_EQ(Profile({"show"}, empty.string()).code, 0);
  EXPECT_FALSE(std::filesystem::exists(empty / engine::PlayerPrefs::kFileName)) << "no store is created by a look";
}

TEST(ProfileCommandStoreTest, AnEmptyDataFolderIsAUsageError) {
  std::ostringstream out, err;
  // An empty path joined with a file name would point into the working directory, so the empty
  // value has to be turned down as wrong usage.
  EXPECT_EQ(app::RunProfileCommand({"show", "--data-dir", ""}, out, err), 2);
}
}  // namespace

#include "app/BattleCommand.h"
#include "app/PrefsCommand.h"

namespace {
// Every tool that writes says so and exits non-zero when the store cannot take the write.
struct WritingTool {
  const char* name;
  // Each entry calls its own tool and passes the folder itself, which lets tools with different
  // entry points and arguments share one test.
  std::function<int(const std::string& dir, std::ostream& out, std::ostream& err)> run;
  const char* message;
};
void PrintTo(const WritingTool& c, std::ostream* os) { *os << c.name; }
class WritingToolTest : public ::testing::TestWithParam<WritingTool> {};

// A folder in the store's place blocks the store alone: the data folder around it stays writable,
// so the import case can still put its record file there. The error must give both the tool's own
// message and the store's file name.
TEST_P(WritingToolTest, FailsWithAMessageWhenTheStoreIsAFolder) {
  auto dir = testsupport::FreshDataDir();
  std::filesystem::create_directories(dir / engine::PlayerPrefs::kFileName);
  std::ostringstream out, err;
  EXPECT_EQ(GetParam().run(dir.string(), out, err), 1) << out.str();
  EXPECT_NE(err.str().find(GetParam().message), std::string::npos) << err.str();
  EXPECT_NE(err.str().find(engine::PlayerPrefs::kFileName), std::string::npos) << "names the store: " << err.str();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, WritingToolTest,
    ::testing::Values(
        WritingTool{"PrefsSet",
                    [](const std::string& d, std::ostream& o, std::ostream& e) {
                      return app::RunPrefsCommand({"set", "k", "v", "--data-dir", d}, o, e);
                    },
                    "cannot open the store"},
        WritingTool{"PrefsDelete",
                    [](const std::string& d, std::ostream& o, std::ostream& e) {
                      return app::RunPrefsCommand({"delete", "k", "--data-dir", d}, o, e);
                    },
                    "cannot open the store"},
        WritingTool{"ProfileImport",
                    [](const std::string& d, std::ostream& o, std::ostream& e) {
                      std::string file = d + "/record.json";
                      // A valid record, so that the import gets past its checks and fails at the
                      // store.
                      std::ofstream(file) << R"({"Level":2})";
                      return app::RunProfileCommand({"import", file, "--data-dir", d}, o, e);
                    },
                    "the record cannot be stored"},
        WritingTool{"Battle",
                    [](const std::string& d, std::ostream& o, std::ostream& e) {
                      // Battle has to report the record it could not store, with the same message
                      // as the import, instead of exiting with 0.
                      return app::RunBattleCommand({"--data-dir", d, "--seed", "3"}, o, e);
                    },
                    "the record cannot be stored"}),
    [](const ::testing::TestParamInfo<WritingTool>& i) { return std::string(i.param.name); });
}  // namespace
