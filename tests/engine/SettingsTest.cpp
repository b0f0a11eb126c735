/*
 * Checks how Settings lays a JSON file over its built-in defaults, and what it logs when the file
 * or one of its members cannot be used. A test writes settings.json into a fresh temporary folder,
 * loads it with LoadFrom and reads values back through the typed getters; the last test instead
 * leaves it to the first getter to find the file. Settings is static and shared by all tests, so
 * TearDown has to reset it. The captured log is the second result, as bad input shows up there
 * while the getters go on returning defaults.
 */
#include "support/EngineFixture.h"

#include "engine/Settings.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tidemerge-settings-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    file = root / "settings.json";
  }
  void TearDown() override {
    Settings::Reset();
    fs::remove_all(root);
  }
  // Replaces the whole file with the exact bytes given. The temporary stream closes at the end of
  // the statement, so a LoadFrom that follows reads the complete text.
  void Write(const std::string& text) { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; }
  fs::path root, file;
  testsupport::LogCapture log;
};

TEST_F(SettingsTest, MissingFileGivesTheBuiltInDefaults) {
  Settings::LoadFrom(file);
  // rfind with position 0 can match only at the very start, which makes this a prefix test.
  EXPECT_EQ(Settings::GetString("levelTableUrl").rfind("https://", 0), 0u);
  EXPECT_NE(Settings::GetString("levelTableUrl").find("/export?format=csv"), std::string::npos);
  for (const char* unit : {"interstitial", "rewarded", "banner", "mrec", "appopen"}) {
    EXPECT_TRUE(Settings::Has(unit)) << unit;
    EXPECT_FALSE(Settings::GetString(unit).empty()) << unit;
  }
  EXPECT_TRUE(Settings::Has("analyticsKey"));
  EXPECT_FALSE(Settings::GetBool("consentTestMode"));
  EXPECT_EQ(Settings::GetInt("httpTimeoutSeconds"), 10);
  // Having no settings file is a normal case and not an error.
  EXPECT_FALSE(log.Contains("", LogLevel::Error));
}

TEST_F(SettingsTest, FileOverridesMembersAndKeepsTheOtherDefaults) {
  Write(R"({"levelTableUrl": "https://levels.example.org/export?format=csv", "rewarded": "r-42",
            "consentTestMode": true, "httpTimeoutSeconds": 3, "extraFlag": true})");
  Settings::LoadFrom(file);
  EXPECT_EQ(Settings::GetString("levelTableUrl"), "https://levels.example.org/export?format=csv");
  EXPECT_EQ(Settings::GetString("rewarded"), "r-42");
  EXPECT_TRUE(Settings::GetBool("consentTestMode"));
  EXPECT_EQ(Settings::GetInt("httpTimeoutSeconds"), 3);
  EXPECT_TRUE(Settings::GetBool("extraFlag"));
  EXPECT_EQ(Settings::GetString("banner"), Settings::Defaults()["banner"].get<std::string>());
}

TEST_F(SettingsTest, ABadFileIsLoggedByNameAndDefaultsAreUsed) {
  // In turn: an object cut short, a root that is not an object, an empty file, invalid UTF-8 and a
  // number too large for a double. The first holds a readable "rewarded", which must not be
  // applied, since a broken file counts for nothing as a whole.
  for (const char* text : {"{ \"rewarded\": \"r\", ", "[1, 2]", "", "\xff\xfe garbage", "{\"httpTimeoutSeconds\": 6e66662}"}) {
    SCOPED_TRACE(text);
    Write(text);
    // Without this, the error of an earlier text would satisfy the check for the next one.
    log.records.clear();
    Settings::LoadFrom(file);
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
    EXPECT_EQ(Settings::GetString("rewarded"), Settings::Defaults()["rewarded"].get<std::string>());
  }
}

TEST_F(SettingsTest, ABadMemberKeepsItsDefaultAndTheRestApplies) {
  struct Case {
    const char* json;
    const char* member;
  };
  // The bad values are a number for a string, a string for a bool, a fraction for an int, an int
  // beyond the 32-bit maximum of 2147483647, and a plain http address. Each comes with a valid
  // "mrec" to show that the rest of the file still applies.
  const Case cases[] = {
      {R"({"banner": 5, "mrec": "m-1"})", "banner"},
      {R"({"consentTestMode": "yes", "mrec": "m-1"})", "consentTestMode"},
      {R"({"httpTimeoutSeconds": 2.5, "mrec": "m-1"})", "httpTimeoutSeconds"},
      {R"({"httpTimeoutSeconds": 99999999999, "mrec": "m-1"})", "httpTimeoutSeconds"},
      {R"({"levelTableUrl": "http://plain.example/export?format=csv", "mrec": "m-1"})", "levelTableUrl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Write(c.json);
    log.records.clear();
    Settings::LoadFrom(file);
    EXPECT_TRUE(log.Contains(std::string("\"") + c.member + "\"", LogLevel::Error));
    EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
    EXPECT_EQ(Settings::GetString("mrec"), "m-1");
  }
  // The last case tried to set this address, so its default must be in place here.
  EXPECT_EQ(Settings::GetString("levelTableUrl"), Settings::Defaults()["levelTableUrl"].get<std::string>());
}

TEST_F(SettingsTest, SecretValuesNeverReachTheLog) {
  // The string is never closed, so parsing fails inside the value, just where an error message
  // that quotes its input would reveal it.
  Write(R"({"analyticsKey": "s3cr3t-cut-off)");
  Settings::LoadFrom(file);
  EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
  // The last two members have the wrong kind, so their error messages are put to the test as well.
  Write(R"({"analyticsKey": "s3cr3t-analytics", "adsSdkKey": 17, "attributionKey": ["s3cr3t-attr"]})");
  Settings::LoadFrom(file);
  EXPECT_EQ(Settings::GetString("analyticsKey"), "s3cr3t-analytics");
  Settings::GetInt("analyticsKey");  // wrong kind: warns, without the value
  // Makes sure there is something to search; the loop below would pass on an empty log.
  EXPECT_FALSE(log.records.empty());
  for (auto& r : log.records) EXPECT_EQ(r.text.find("s3cr3t"), std::string::npos) << r.text;
}

TEST_F(SettingsTest, UnknownKeyOrWrongKindWarnsOncePerKey) {
  Settings::LoadFrom(file);
  EXPECT_EQ(Settings::GetString("noSuchSetting"), "");
  EXPECT_EQ(Settings::GetInt("noSuchSetting"), 0);
  EXPECT_FALSE(Settings::GetBool("banner"));
  EXPECT_FALSE(Settings::GetBool("banner"));
  // Asked once as a string and once as an int, but the warning is counted per key, not per call or
  // kind.
  EXPECT_EQ(log.Count("noSuchSetting"), 1);
  EXPECT_EQ(log.Count("\"banner\""), 1);
}

TEST_F(SettingsTest, FirstGetReadsTheConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  fs::create_directories(root / "tidemerge");
  std::ofstream(root / "tidemerge" / "settings.json") << R"({"appopen": "open-7"})";
  // Comes after the variable and the file are in place, so that the next getter loads again and
  // finds them.
  Settings::Reset();
  EXPECT_EQ(Settings::GetString("appopen"), "open-7");
  EXPECT_EQ(Settings::LoadedFile(), root / "tidemerge" / "settings.json");
  // A variable that was unset must be removed again, as an empty value is not the same as none.
  if (old)
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
