/*
 * Checks how the engine picks its data, settings and asset folders, with temporary folders
 * standing in for the user's own. The fixture gives each test a new root folder, and its EnvScope
 * member saves the environment variables when built and puts them back when destroyed. The
 * environment belongs to the whole process, so a test sets its variables first and then asks
 * Paths. The asset test passes its candidates as arguments and needs no fixture.
 */
#include "support/EngineFixture.h"

#include "engine/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A variable that a test changes must be listed here, or its new value leaks into later tests.
const char* const kVariables[] = {"TIDEMERGE_DATA_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "HOME"};

// Sets the variables for one case and puts the old values back afterwards.
class EnvScope {
 public:
  EnvScope() {
    for (const char* v : kVariables)
      if (const char* old = std::getenv(v)) saved_[v] = old;
  }
  ~EnvScope() {
    for (const char* v : kVariables) {
      auto it = saved_.find(v);
      if (it != saved_.end())
        setenv(v, it->second.c_str(), 1);
      else
        unsetenv(v);
    }
  }
  // nullopt removes the variable, while an empty string sets it to nothing; the precedence table
  // tests both.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  std::map<std::string, std::string> saved_;
};

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tidemerge-paths-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
  EnvScope env;
  testsupport::LogCapture log;
};

TEST_F(PathsTest, DataDirPrecedence) {
  struct Case {
    const char* name;
    std::string override;
    std::optional<std::string> tidemergeDataDir, xdgDataHome;
    std::string expected;  // relative to root
  };
  const std::string r = root.string();
  const Case cases[] = {
      {"override wins", r + "/cli", r + "/env", r + "/xdg", "cli"},
      {"then TIDEMERGE_DATA_DIR", "", r + "/env", r + "/xdg", "env"},
      {"then XDG_DATA_HOME", "", std::nullopt, r + "/xdg", "xdg/tidemerge"},
      {"empty variables count as unset", "", "", "", "home/.local/share/tidemerge"},
      {"then the home default", "", std::nullopt, std::nullopt, "home/.local/share/tidemerge"},
      {"a relative XDG_DATA_HOME is ignored", "", std::nullopt, "relative/xdg", "home/.local/share/tidemerge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in each case, so the default falls under root and not in the user's real home.
    EnvScope::Set("HOME", r + "/home");
    EnvScope::Set("TIDEMERGE_DATA_DIR", c.tidemergeDataDir);
    EnvScope::Set("XDG_DATA_HOME", c.xdgDataHome);
    fs::path dir = Paths::DataDir(c.override);
    EXPECT_EQ(dir, root / c.expected);
    EXPECT_TRUE(fs::is_directory(dir)) << "the folder is made on demand";
  }
}

TEST_F(PathsTest, ConfigDirAndSettingsFile) {
  EnvScope::Set("HOME", root.string() + "/home");
  EnvScope::Set("XDG_CONFIG_HOME", std::nullopt);
  EXPECT_EQ(Paths::ConfigDir(), root / "home/.config/tidemerge");
  EnvScope::Set("XDG_CONFIG_HOME", root.string() + "/cfg");
  // A different answer within one process: the variable is read again, not remembered from the
  // first call.
  EXPECT_EQ(Paths::ConfigDir(), root / "cfg/tidemerge");
  EXPECT_TRUE(fs::is_directory(root / "cfg/tidemerge"));
  EXPECT_EQ(Paths::SettingsFile(), root / "cfg/tidemerge/settings.json");
  EXPECT_FALSE(fs::exists(Paths::SettingsFile())) << "only the folder is made, never the file";
}

TEST_F(PathsTest, AFolderThatCannotBeMadeIsLoggedAndStillReturned) {
  // A plain file where a parent folder is needed makes creating the folder fail.
  std::ofstream(root / "plain") << "x";
  fs::path dir = Paths::DataDir((root / "plain" / "sub").string());
  EXPECT_EQ(dir, root / "plain" / "sub");
  EXPECT_TRUE(log.Contains((root / "plain" / "sub").string(), LogLevel::Error));
}

}  // namespace

TEST(AssetDir, TheOptionThenTheVariableThenTheInstalledFolderBesideTheProgramThenTheSourceTree) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that overlap from sharing a folder.
  fs::path prefix = fs::temp_directory_path() / ("tidemerge-assets-" + std::to_string(::getpid()));
  fs::create_directories(prefix / "share/tidemerge/assets");
  // Just a path, no such file is made: from bin the search goes to share under the same prefix.
  fs::path program = prefix / "bin/tidemerge";
  EXPECT_EQ(engine::Paths::AssetDirFor("/opt/a", "/opt/b", program, "/src/assets"), fs::path("/opt/a"));
  EXPECT_EQ(engine::Paths::AssetDirFor("", "/opt/b", program, "/src/assets"), fs::path("/opt/b"));
  EXPECT_EQ(engine::Paths::AssetDirFor("", "", program, "/src/assets"), prefix / "share/tidemerge/assets");
  // A program in a build folder, with nothing installed beside it, reads the source tree's assets.
  EXPECT_EQ(engine::Paths::AssetDirFor("", "", "/work/build/tidemerge", "/src/assets"), fs::path("/src/assets"));
  fs::remove_all(prefix);
}
