// A configuration file with a missing or wrong field ends the run cleanly: a message naming the file
// and field, exit code 1, never an abort, at start or on entering the battle.
#include "support/EngineFixture.h"

#include "app/App.h"
#include "engine/Json.h"
#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"
#include "game/data/FixDisplayData.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {
namespace fs = std::filesystem;

struct ConfigCase {
  const char* name;
  const char* file;     // under config/
  std::function<void(engine::Json&)> spoil;
  const char* message;  // what the player is told
};
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }

// A copy of the game's assets with one configuration file spoilt.
fs::path SpoiltAssets(const ConfigCase& c) {
  fs::path dir = testsupport::FreshDataDir() / "assets";
  fs::copy(TIDEMERGE_ASSET_DIR, dir, fs::copy_options::recursive);
  fs::path file = dir / "config" / c.file;
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  engine::Json j = engine::Json::parse(text.str());
  c.spoil(j);
  std::ofstream(file, std::ios::trunc) << j.dump();
  return dir;
}

int RunGame(std::vector<std::string> args, std::string& err) {
  std::vector<char*> argv;
  std::string program = "tidemerge";
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  int code = app::Main(static_cast<int>(argv.size()), argv.data());
  err = testing::internal::GetCapturedStderr();
  return code;
}

// The assets are loaded once a process; a run on other assets must read them afresh, and later tests
// the real ones.
void ForgetConfiguration() {
  game::DataManager::ResetInstance();
  game::BattleConfig::ResetInstance();
  game::FixDisplayData::ResetInstance();
}

class ConfigErrorTest : public ::testing::TestWithParam<ConfigCase> {
 protected:
  void SetUp() override { ForgetConfiguration(); }
  void TearDown() override { ForgetConfiguration(); }
};

TEST_P(ConfigErrorTest, EndsWithAMessageAndExitCodeOne) {
  const ConfigCase& c = GetParam();
  fs::path assets = SpoiltAssets(c);
  std::string data = (assets.parent_path() / "data").string();
  for (const char* scene : {"Merge", "FightingGame"}) {
    SCOPED_TRACE(scene);
    std::string err;
    int code = RunGame({"--headless", "--frames", "30", "--scene", scene, "--asset-dir", assets.string(), "--data-dir", data}, err);
    ForgetConfiguration();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find(std::string("tidemerge: config/") + c.file), std::string::npos) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigErrorTest,
    ::testing::Values(
        ConfigCase{"BattleConfigWithoutARangedMinimum", "BattleConfig.json",
                   [](engine::Json& j) { j["meleeRangeConfig"][1].erase("min"); }, "\"meleeRangeConfig[1].min\" is missing"},
        ConfigCase{"BattleConfigWithTextForANumber", "BattleConfig.json", [](engine::Json& j) { j["Level1Power"]["max"] = "many"; },
                   "\"Level1Power.max\" is not a whole number"},
        ConfigCase{"DataManagerWithoutARank", "DataManager.json", [](engine::Json& j) { j["rankDatas"].erase(j["rankDatas"].size() - 1); },
                   "has no entry for rank"},
        ConfigCase{"DataManagerWithABodyPickOfNoAnimal", "DataManager.json", [](engine::Json& j) { j["bodyPicks"][0]["Body"] = "Eel"; },
                   "\"bodyPicks[0].Body\" is not an animal"},
        ConfigCase{"FixDisplayDataThatIsNotAnObject", "FixDisplayData.json", [](engine::Json& j) { j = engine::Json::array(); },
                   "FixDisplayData"}),
    [](const ::testing::TestParamInfo<ConfigCase>& i) { return std::string(i.param.name); });

}  // namespace
