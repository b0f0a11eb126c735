/*
 * Drives the prefs command in-process against a store in a temporary folder and checks exit codes,
 * printed text and what is left stored. The codes asserted are 0 for success, 1 for a missing key
 * or a store that cannot be opened, and 2 for wrong usage or a value of the wrong form. Run clears
 * both streams before each command, so a check on out or err sees the latest one alone. Some tests
 * then open the same folder through PlayerPrefs to confirm the stored type and value.
 */
#include "support/EngineFixture.h"

#include "app/PrefsCommand.h"
#include "engine/PlayerPrefs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using engine::PlayerPrefs;
namespace fs = std::filesystem;

namespace {

class PrefsCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array, not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tidemerge-prefscmd-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // A test may end with the store still open, as the end-to-end one does, so it is closed before
    // its folder goes.
    PlayerPrefs::Close();
    fs::remove_all(dir);
  }
  // Runs `prefs --data-dir <dir> <words>`; keeps what it printed.
  int Run(std::vector<std::string> words) {
    // Goes in front because words may contain "--"; a --data-dir added after that would be read as
    // a plain word.
    words.insert(words.begin(), {"--data-dir", dir.string()});
    out.str("");
    err.str("");
    return app::RunPrefsCommand(words, out, err);
  }
  fs::path dir;
  std::ostringstream out, err;
  testsupport::LogCapture log;
};

TEST_F(PrefsCommandTest, SetGetListDeleteEndToEnd) {
  EXPECT_EQ(Run({"set", "UserDataKey", R"({"Level":2})"}), 0);
  EXPECT_EQ(Run({"set", "--int", "slot3", "1"}), 0);
  EXPECT_EQ(Run({"set", "--float", "volume", "0.25"}), 0);
  EXPECT_EQ(Run({"set", "--int", "LastLevelLose", "-3"}), 0);

  EXPECT_EQ(Run({"get", "UserDataKey"}), 0);
  EXPECT_EQ(out.str(), "{\"Level\":2}\n");
  EXPECT_EQ(Run({"get", "volume"}), 0);
  EXPECT_EQ(out.str(), "0.25\n");

  EXPECT_EQ(Run({"list"}), 0);
  // Sorted by key with capitals before small letters, not in the order set: UserDataKey was stored
  // first but comes second.
  EXPECT_EQ(out.str(),
            "LastLevelLose\tint\t-3\n"
            "UserDataKey\tstring\t{\"Level\":2}\n"
            "slot3\tint\t1\n"
            "volume\tfloat\t0.25\n");

  EXPECT_EQ(Run({"delete", "slot3"}), 0);
  EXPECT_EQ(Run({"get", "slot3"}), 1);
  EXPECT_NE(err.str().find("slot3"), std::string::npos);
  EXPECT_EQ(out.str(), "");

  // What the tool wrote is what the game reads.
  PlayerPrefs::Open(dir);
  EXPECT_EQ(PlayerPrefs::GetString("UserDataKey"), R"({"Level":2})");
  EXPECT_EQ(PlayerPrefs::GetInt("LastLevelLose"), -3);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
  EXPECT_FALSE(PlayerPrefs::HasKey("slot3"));
}

TEST_F(PrefsCommandTest, SetKeepsTheExistingTypeAndRefusesAValueOfAnotherForm) {
  ASSERT_EQ(Run({"set", "--int", "coins", "5"}), 0);
  EXPECT_EQ(Run({"set", "coins", "12"}), 0);
  PlayerPrefs::Open(dir);
  EXPECT_EQ(PlayerPrefs::TypeOf("coins"), engine::PrefType::Int);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 12);
  PlayerPrefs::Close();

  EXPECT_EQ(Run({"set", "coins", "lots"}), 2);
  EXPECT_NE(err.str().find("coins"), std::string::npos);
  EXPECT_EQ(Run({"set", "--int", "coins", "99999999999"}), 2) << "out of int range";
  // An explicit type may replace the stored one, as --string does below, so it is the value nan
  // that is refused here, not the change to float.
  EXPECT_EQ(Run({"set", "--float", "coins", "nan"}), 2);
  EXPECT_EQ(Run({"get", "coins"}), 0);
  EXPECT_EQ(out.str(), "12\n") << "a refused set changes nothing";

  EXPECT_EQ(Run({"set", "--string", "coins", "lots"}), 0) << "an explicit type replaces the old one";
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "coins\tstring\tlots\n");
}

TEST_F(PrefsCommandTest, ListEscapesTabsAndLineBreaksAndDashValuesNeedTheSeparator) {
  ASSERT_EQ(Run({"set", "note", "a\tb\nc\\d"}), 0);
  ASSERT_EQ(Run({"set", "--", "flag", "--not-an-option"}), 0);
  ASSERT_EQ(Run({"set", "--int", "neg", "-7"}), 0);
  EXPECT_EQ(Run({"list"}), 0);
  // Tab, line break and backslash are printed as two characters each, which keeps an entry on one
  // line with three tab-separated columns.
  EXPECT_EQ(out.str(),
            "flag\tstring\t--not-an-option\n"
            "neg\tint\t-7\n"
            "note\tstring\ta\\tb\\nc\\\\d\n");
  EXPECT_EQ(Run({"get", "note"}), 0);
  EXPECT_EQ(out.str(), "a\tb\nc\\d\n") << "get prints the raw value";
}

TEST_F(PrefsCommandTest, UsageErrorsExitWithTwoAndTouchNothing) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"get"},
      {"get", "a", "b"},
      {"set", "onlykey"},
      {"delete"},
      {"list", "extra"},
      {"set", "--int", "--float", "k", "1"},
      {"get", "--int", "k"},
      {"list", "--bogus"},
  };
  for (const auto& words : cases) {
    std::string joined;
    for (auto& w : words) joined += w + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(Run(words), 2);
    EXPECT_NE(err.str().find("usage:"), std::string::npos);
  }
  // Holds only if the words are checked before the store is opened.
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3")) << "no store is made for a command that was never run";
  out.str("");
  err.str("");
  EXPECT_EQ(app::RunPrefsCommand({"list", "--data-dir"}, out, err), 2);
}

TEST_F(PrefsCommandTest, HelpAndMissingKeys) {
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_NE(out.str().find("usage:"), std::string::npos);
  EXPECT_EQ(Run({"get", "nothing"}), 1);
  EXPECT_EQ(Run({"delete", "nothing"}), 1);
  EXPECT_EQ(Run({"list"}), 0);
  EXPECT_EQ(out.str(), "");
}

TEST_F(PrefsCommandTest, AStoreThatCannotBeOpenedIsAFailureNotASilentSuccess) {
  // A regular file as parent makes the folder impossible to create, whatever the user's
  // permissions.
  std::ofstream(dir / "plain") << "x";
  out.str("");
  err.str("");
  EXPECT_EQ(app::RunPrefsCommand({"set", "k", "v", "--data-dir", (dir / "plain" / "sub").string()}, out, err), 1);
  EXPECT_NE(err.str().find("cannot open the store"), std::string::npos);
}

TEST_F(PrefsCommandTest, DataDirMayComeLastAndStdoutIsTheDefaultStream) {
  ASSERT_EQ(Run({"set", "--int", "k", "4"}), 0);
  testing::internal::CaptureStdout();
  int code = app::RunPrefsCommand({"get", "k", "--data-dir", dir.string()});
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(printed, "4\n");
}

}  // namespace
