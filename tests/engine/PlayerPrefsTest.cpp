/*
 * Tests the key-value store for player settings, which keeps its values in an SQLite file. The
 * fixture opens the store in a new temporary folder and closes it before deleting that folder. The
 * store is shared by the whole process through static calls, so tests close and reopen it to prove
 * that values come from disk. Others damage the file while it is closed, or fork a child that
 * writes and dies, and then check what the next open finds.
 */
#include "support/EngineFixture.h"

#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode, so copies can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Files next to the store whose names say they are a moved-aside damaged copy.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (auto& e : fs::directory_iterator(dir)) {
    std::string name = e.path().filename().string();
    // rfind with position 0 tests for a prefix. SQLite's -wal and -shm side files are left out, so
    // one damaged store counts as one copy.
    if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      found.push_back(e.path());
  }
  return found;
}

class PlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tidemerge-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    PlayerPrefs::Open(dir);
  }
  void TearDown() override {
    // Closed first, so that no open connection still uses the files being deleted.
    PlayerPrefs::Close();
    fs::remove_all(dir);
  }
  // Reads after this come from the file and not from anything the earlier connection held.
  void Reopen() {
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
  }
  fs::path dir;
  testsupport::LogCapture log;
};

TEST_F(PlayerPrefsTest, OpenCreatesTheStoreInTheDataFolder) {
  PlayerPrefs::Close();
  // Neither folder exists yet, so Open has to make both levels.
  fs::path nested = dir / "a" / "b";
  PlayerPrefs::Open(nested);
  EXPECT_TRUE(PlayerPrefs::SetInt("k", 1));
  EXPECT_EQ(PlayerPrefs::FilePath(), nested / "prefs.sqlite3");
  EXPECT_TRUE(fs::exists(nested / "prefs.sqlite3"));
}

TEST_F(PlayerPrefsTest, ValuesKeepTheirTypeAndOtherGettersGiveTheDefault) {
  ASSERT_TRUE(PlayerPrefs::SetInt("i", -42));
  ASSERT_TRUE(PlayerPrefs::SetFloat("f", 2.5f));
  ASSERT_TRUE(PlayerPrefs::SetString("s", "hello"));

  EXPECT_EQ(PlayerPrefs::GetInt("i", 7), -42);
  EXPECT_EQ(PlayerPrefs::GetFloat("f", 7), 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("s", "d"), "hello");

  // Values are not converted between types: "i" holds -42, yet GetFloat gives the default 7 and
  // not -42.0.
  EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetFloat("i", 7), 7.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("f", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetInt("s", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetFloat("s", 7), 7.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 9), 9);

  EXPECT_EQ(PlayerPrefs::TypeOf("i"), PrefType::Int);
  EXPECT_EQ(PlayerPrefs::TypeOf("f"), PrefType::Float);
  EXPECT_EQ(PlayerPrefs::TypeOf("s"), PrefType::String);
  EXPECT_EQ(PlayerPrefs::TypeOf("missing"), std::nullopt);
}

TEST_F(PlayerPrefsTest, EdgeValuesRoundTripThroughAReopen) {
  // The length is needed: built from the literal alone, the string would end at the zero byte and
  // hold just "a".
  const std::string withNul("a\0b", 3);
  // 300 * 1024 = 307200 bytes, far more than one database page holds.
  const std::string big(300 * 1024, 'x');
  ASSERT_TRUE(PlayerPrefs::SetInt("max", std::numeric_limits<int>::max()));
  ASSERT_TRUE(PlayerPrefs::SetInt("min", std::numeric_limits<int>::min()));
  ASSERT_TRUE(PlayerPrefs::SetFloat("tiny", 1e-30f));
  ASSERT_TRUE(PlayerPrefs::SetFloat("inf", INFINITY));
  ASSERT_TRUE(PlayerPrefs::SetFloat("nan", NAN));
  ASSERT_TRUE(PlayerPrefs::SetString("empty", ""));
  ASSERT_TRUE(PlayerPrefs::SetString("nul", withNul));
  ASSERT_TRUE(PlayerPrefs::SetString("big", big));
  ASSERT_TRUE(PlayerPrefs::SetString("utf8", "Cá mập 🦈"));
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-30f);
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), INFINITY);
  // NaN is not equal to itself, so EXPECT_EQ would fail even on a correct value. The default 1
  // makes a lost value show up.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan", 1)));
  // The default "d" tells a stored empty string from a missing key.
  EXPECT_EQ(PlayerPrefs::GetString("empty", "d"), "");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
  EXPECT_EQ(PlayerPrefs::GetString("nul"), withNul);
  EXPECT_EQ(PlayerPrefs::GetString("big"), big);
  EXPECT_EQ(PlayerPrefs::GetString("utf8"), "Cá mập 🦈");
}

TEST_F(PlayerPrefsTest, OverwriteReplacesValueAndType) {
  PlayerPrefs::SetInt("k", 1);
  PlayerPrefs::SetInt("k", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 2);
  PlayerPrefs::SetString("k", "now text");
  EXPECT_EQ(PlayerPrefs::TypeOf("k"), PrefType::String);
  // The old number is gone, not kept beside the text: one key holds one value of one type.
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "now text");
  EXPECT_EQ(PlayerPrefs::Keys(), std::vector<std::string>{"k"});
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAll) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetInt("c", 3);
  EXPECT_TRUE(PlayerPrefs::DeleteKey("b"));
  // Deleting a key that does not exist counts as success.
  EXPECT_TRUE(PlayerPrefs::DeleteKey("never there"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetInt("b", -1), -1);
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"a", "c"}));
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  Reopen();
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
}

TEST_F(PlayerPrefsTest, ReopenKeepsValuesAndKeysAreSorted) {
  PlayerPrefs::SetString("UserDataKey", R"({"Level":3,"Coin":120})");
  PlayerPrefs::SetInt("slot3", 1);
  PlayerPrefs::SetFloat("Volume", 0.75f);
  PlayerPrefs::SetInt("LastLevelLose", 0);
  EXPECT_TRUE(PlayerPrefs::Save());
  Reopen();
  EXPECT_EQ(PlayerPrefs::GetString("UserDataKey"), R"({"Level":3,"Coin":120})");
  EXPECT_EQ(PlayerPrefs::GetInt("slot3"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
  // Sorted by byte value, so capitals come before small letters and "Volume" precedes "slot3".
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"LastLevelLose", "UserDataKey", "Volume", "slot3"}));
}

// A child process writes and dies without closing the store; the parent must find every committed value.
TEST_F(PlayerPrefsTest, WritesSurviveTheProcessDyingBetweenWrites) {
  struct Death {
    const char* name;
    // Both ways skip the closing of the store: _exit runs no exit handlers or destructors, and
    // SIGKILL cannot be caught.
    bool kill;
  };
  for (const Death& death : {Death{"_exit", false}, Death{"SIGKILL", true}}) {
    SCOPED_TRACE(death.name);
    // The second round starts from the first round's values, which would otherwise let its checks
    // pass without a write.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString("UserDataKey", "old record");
    PlayerPrefs::Close();  // no connection crosses the fork
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PlayerPrefs::Open(dir);
      bool ok = PlayerPrefs::SetString("UserDataKey", "new record " + std::string(20000, 'r'));
      // The call stands before "&& ok", so the remaining writes still run after one has failed.
      for (int i = 0; i < 50; ++i) ok = PlayerPrefs::SetInt("n" + std::to_string(i), i) && ok;
      if (death.kill) raise(SIGKILL);
      // _exit and not exit, so the child does not run the exit handlers it inherited from the test
      // program. Code 3 reports a failed write.
      _exit(ok ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A killed child has no exit code to report with, so in that case failed writes show up only
    // in the reads below.
    if (death.kill)
      ASSERT_TRUE(WIFSIGNALED(status));
    else
      ASSERT_EQ(WEXITSTATUS(status), 0);
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetString("UserDataKey"), "new record " + std::string(20000, 'r'));
    for (int i = 0; i < 50; ++i) EXPECT_EQ(PlayerPrefs::GetInt("n" + std::to_string(i), -1), i);
    EXPECT_TRUE(DamagedCopies(dir).empty());
  }
}

TEST_F(PlayerPrefsTest, KeysThatLookLikeSqlAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "x'; DROP TABLE prefs; --", "%", "_", "\"", "a\nb", "", "?1", "key WHERE 1=1", "' OR '1'='1",
  };
  // Each key stores its own index, so two keys that were confused with each other would give a
  // wrong number.
  for (size_t i = 0; i < keys.size(); ++i) ASSERT_TRUE(PlayerPrefs::SetInt(keys[i], static_cast<int>(i)));
  Reopen();
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(PlayerPrefs::GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
  EXPECT_EQ(PlayerPrefs::Keys().size(), keys.size());
  EXPECT_FALSE(PlayerPrefs::HasKey("anything")) << "a pattern key must not match other keys";
  // Taken as a pattern, "%" would match every key; the count below must drop by exactly one.
  EXPECT_TRUE(PlayerPrefs::DeleteKey("%"));
  EXPECT_EQ(PlayerPrefs::Keys().size(), keys.size() - 1);
}

// Writes a valid store with a few keys, closes it, and returns its path.
fs::path MakeStore(const fs::path& dir) {
  PlayerPrefs::Open(dir);
  // 200 values of 100 characters make at least 20000 bytes, enough for the damage below that needs
  // a file longer than 8192.
  for (int i = 0; i < 200; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
  PlayerPrefs::Close();
  return dir / "prefs.sqlite3";
}

TEST_F(PlayerPrefsTest, DamagedFileIsMovedAsideAndAFreshStoreIsUsed) {
  struct Damage {
    const char* name;
    void (*apply)(const fs::path& file);
  };
  const Damage damages[] = {
      {"not a database", [](const fs::path& f) { WriteAll(f, "this is not a database, just some text\n"); }},
      {"overwritten page",
       [](const fs::path& f) {
         std::string bytes = ReadAll(f);
         ASSERT_GT(bytes.size(), 8192u);
         // The first 4096 bytes, which hold SQLite's file header, stay intact. The file still
         // begins like a database, and the damage lies further in.
         for (size_t i = 4096; i < 8192; ++i) bytes[i] = '\xff';
         WriteAll(f, bytes);
       }},
      {"someone else's table",
       [](const fs::path& f) {
         fs::remove(f);
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
         // A sound database this time: what does not fit is the table's layout, so a check of the
         // file's integrity alone would accept it.
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    PlayerPrefs::Close();
    // Empties the folder for each case, so the single copy expected below belongs to this round.
    fs::remove_all(dir);
    fs::path file = MakeStore(dir);
    d.apply(file);
    // Read before Open, which moves the file and puts a new store in its place.
    const std::string damagedBytes = ReadAll(file);
    // Otherwise an error logged in an earlier round would satisfy the checks below.
    log.records.clear();

    PlayerPrefs::Open(dir);
    EXPECT_TRUE(log.Contains("damaged", LogLevel::Error));
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error)) << "the message names the file";
    std::vector<fs::path> copies = DamagedCopies(dir);
    ASSERT_EQ(copies.size(), 1u);
    // Compared inside EXPECT_TRUE, so a failure does not print two whole binary files.
    EXPECT_TRUE(ReadAll(copies[0]) == damagedBytes) << "the damaged file is kept as it was";

    EXPECT_EQ(PlayerPrefs::FilePath(), file);
    EXPECT_TRUE(PlayerPrefs::Keys().empty());
    EXPECT_TRUE(PlayerPrefs::SetInt("after", 5));
    // Shows that the replacement store is on disk: a store in memory would lose the value here.
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 5);
  }
}

TEST_F(PlayerPrefsTest, ASecondDamageKeepsTheFirstCopy) {
  for (int round = 0; round < 2; ++round) {
    PlayerPrefs::Close();
    WriteAll(dir / "prefs.sqlite3", "garbage " + std::to_string(round));
    // Side files belong to a database by name, so those of the former store must not stay beside
    // the new contents. Removing one that is not there is no error.
    fs::remove(dir / "prefs.sqlite3-wal");
    fs::remove(dir / "prefs.sqlite3-shm");
    PlayerPrefs::Open(dir);
  }
  std::vector<fs::path> copies = DamagedCopies(dir);
  // Both rounds damage the same file name, so the copies need different names or the second would
  // replace the first.
  ASSERT_EQ(copies.size(), 2u);
  std::set<std::string> contents = {ReadAll(copies[0]), ReadAll(copies[1])};
  EXPECT_EQ(contents, (std::set<std::string>{"garbage 0", "garbage 1"}));
}

TEST_F(PlayerPrefsTest, AnUnusableFolderFallsBackToMemoryAndTheGameGoesOn) {
  PlayerPrefs::Close();
  WriteAll(dir / "file", "x");
  PlayerPrefs::Open(dir / "file" / "sub");  // a folder below a plain file cannot exist
  EXPECT_TRUE(log.Contains("cannot open", LogLevel::Error));
  // SQLite's name for a database in memory: reads and writes work, but nothing outlives the
  // connection.
  EXPECT_EQ(PlayerPrefs::FilePath(), ":memory:");
  EXPECT_TRUE(PlayerPrefs::SetInt("k", 3));
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 3);
}

TEST_F(PlayerPrefsTest, FirstUseOpensTheStoreInTheDataFolder) {
  PlayerPrefs::Close();
  const char* old = std::getenv("TIDEMERGE_DATA_DIR");
  // Copied before setenv, which may overwrite what old points to. From then on old serves only to
  // tell whether the variable was set.
  std::string saved = old ? old : "";
  setenv("TIDEMERGE_DATA_DIR", (dir / "lazy").c_str(), 1);
  // No Open before this: the getter itself opens the store, and the folder comes from the variable
  // set above.
  EXPECT_EQ(PlayerPrefs::GetInt("k", 4), 4);
  EXPECT_EQ(PlayerPrefs::FilePath(), dir / "lazy" / "prefs.sqlite3");
  if (old)
    setenv("TIDEMERGE_DATA_DIR", saved.c_str(), 1);
  else
    unsetenv("TIDEMERGE_DATA_DIR");
}

TEST_F(PlayerPrefsTest, OpeningAnotherFolderSwitchesStores) {
  PlayerPrefs::SetInt("where", 1);
  // Called while the first store is still open; Open must let go of that one by itself.
  PlayerPrefs::Open(dir / "other");
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  PlayerPrefs::SetInt("where", 2);
  PlayerPrefs::Open(dir);
  // Still 1: the 2 went into the other folder's store.
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

// A store made in a brand-new folder, with or without disk sync: every commit survives the process
// being killed, and the statements a run seldom uses (delete, list, checkpoint) work on it afterwards.
class NewStoreTest : public PlayerPrefsTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The sync setting is static and outlasts this test, so it is set back to on for the tests that
  // follow.
  void TearDown() override {
    PlayerPrefsTest::TearDown();
    PlayerPrefs::SetDiskSync(true);
  }
};

TEST_P(NewStoreTest, CommitsSurviveAKillAndEveryStatementWorksAfterReopen) {
  // SetUp's connection must not be carried into the child by the fork.
  PlayerPrefs::Close();
  const fs::path fresh = dir / "new";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Chosen before Open, so the new store is created under the setting being tested.
    PlayerPrefs::SetDiskSync(GetParam());
    PlayerPrefs::Open(fresh);
    bool ok = !PlayerPrefs::HasKey("UserDataKey") && PlayerPrefs::SetString("UserDataKey", "record");
    ok = PlayerPrefs::SetInt("b", 2) && PlayerPrefs::SetInt("a", 1) && ok;
    // The signal carries the result: SIGKILL if the writes succeeded, SIGABRT if one failed. The
    // parent reads it with WTERMSIG.
    raise(ok ? SIGKILL : SIGABRT);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL) << "the child's writes failed";
  // A journal file left here would mean a transaction was still unfinished when the child died.
  EXPECT_FALSE(fs::exists(fresh / "prefs.sqlite3-journal"));

  PlayerPrefs::SetDiskSync(GetParam());
  PlayerPrefs::Open(fresh);
  EXPECT_EQ(PlayerPrefs::Access(), StoreAccess::ReadWrite);
  EXPECT_EQ(PlayerPrefs::GetString("UserDataKey"), "record");
  // b was written before a, so this order comes from sorting and not from insertion.
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"UserDataKey", "a", "b"}));
  EXPECT_TRUE(PlayerPrefs::DeleteKey("a"));
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Close();
  PlayerPrefs::Open(fresh);
  EXPECT_EQ(PlayerPrefs::Keys(), (std::vector<std::string>{"UserDataKey", "b"}));
  EXPECT_TRUE(PlayerPrefs::DeleteAll());
  EXPECT_TRUE(PlayerPrefs::Keys().empty());
  EXPECT_TRUE(DamagedCopies(fresh).empty());
  // The reopen after the kill must count as normal, with no error from the store in the log.
  EXPECT_FALSE(log.Contains("prefs:", LogLevel::Error));
}

// Bool() supplies false and true, so the test runs once without and once with disk sync.
INSTANTIATE_TEST_SUITE_P(Sync, NewStoreTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithDiskSync" : "WithoutDiskSync";
                         });

}  // namespace
