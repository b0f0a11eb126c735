// Configuration assets: the authored files load, broken ones are named precisely, and the balance draws.
#include "support/EngineFixture.h"

#include "engine/Resources.h"
#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"
#include "game/data/FixDisplayData.h"
#include "game/data/KordoCsv.h"

#include <tuple>

using namespace game;

// Loads the two configuration singletons, DataManager and BattleConfig, from their authored text
// or from variants installed as resource overrides. Variants are mostly made by editing one spot
// of the authored text, so each error has a single cause. Because a loaded singleton is kept until
// it is reset, a test that wants other text must have no instance loaded at that point. The CSV
// tests at the end stand apart and use no fixture.
class ConfigTest : public testsupport::EngineTest {
 protected:
  // Overrides and instances outlive a test, and one test edits the loaded BattleConfig in place.
  // Dropping both here makes the next access load the authored files again.
  void TearDown() override {
    engine::Resources::ClearOverrides();
    DataManager::ResetInstance();
    BattleConfig::ResetInstance();
    EngineTest::TearDown();
  }
  static std::string Authored(const char* name) { return *engine::Resources::LoadDataAssetText(name); }
  // Changes the first occurrence only. A pattern that is no longer in the asset fails the test
  // here, instead of letting unchanged text pass for a broken variant.
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    auto pos = text.find(from);
    EXPECT_NE(pos, std::string::npos) << from;
    if (pos != std::string::npos) text.replace(pos, from.size(), to);
    return text;
  }
};

TEST_F(ConfigTest, TheAuthoredAssetsLoadAndAreComplete) {
  DataManager* dm = DataManager::Instance();
  EXPECT_EQ(dm->bodyPicks.size(), 35u);
  EXPECT_EQ(dm->rankHeroDic.size(), 5u);
  int ranged = 0;
  for (auto& p : dm->bodyPicks) ranged += p.IsRange;
  // Both bounds are strict, so 9 to 15 ranged picks pass.
  EXPECT_GT(ranged, 8);
  EXPECT_LT(ranged, 16);
  // Adding one to the enum value gives the next rank, so the enumerators must stay consecutive and
  // in rising order. The strict comparisons demand a gap: the best roll of a rank stays below the
  // worst of the next.
  for (RankType r : {RankType::Common, RankType::UnCommon, RankType::Rare, RankType::Epic}) {
    const auto& lo = dm->GetHeroRankData(r);
    const auto& hi = dm->GetHeroRankData(static_cast<RankType>(static_cast<int>(r) + 1));
    EXPECT_LT(lo.AtkMax, hi.AtkMin);
    EXPECT_LT(lo.HpMax, hi.HpMin);
  }
  EXPECT_FALSE(dm->GetFlag("Atlantis").has_value());
  EXPECT_EQ(dm->GetFlag("VN").value(), "flag_vn");
  FixDisplayData* fx = FixDisplayData::Instance();
  ASSERT_GE(fx->levels.size(), 5u);
  EXPECT_EQ(fx->levels[0].Animal2, AnimalType::Shark);
  EXPECT_EQ(fx->levels[4].Animal2, AnimalType::LightingFish);
}

TEST_F(ConfigTest, BrokenAssetsFailWithTheFileAndTheField) {
  struct Case {
    const char* name;
    const char* asset;
    // Called inside the loop, so a pattern Replace cannot find is reported under that case's
    // trace.
    std::function<std::string()> text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"missing file", "DataManager", [] { return std::string(); }, "ERROR RESOURCE SINGLETON: DataManager not found"},
      {"malformed", "DataManager", [] { return std::string("{\"bodyPicks\": ["); }, "DataManager"},
      {"malformed names the place", "DataManager", [] { return std::string("{\n  \"bodyPicks\": [,]\n}"); },
       "config/DataManager.json: malformed JSON: line 2, column 17"},
      {"text after the table", "DataManager", [] { return Authored("DataManager") + "\n}"; }, "unexpected text after the value"},
      {"whole number written with a point", "DataManager",
       [] { return Replace(Authored("DataManager"), "\"AtkMin\": 55,", "\"AtkMin\": 55.0,"); }, "rankDatas[0].AtkMin\" is not a whole number"},
      {"number where a name goes", "DataManager", [] { return Replace(Authored("DataManager"), "\"Type\": \"Common\"", "\"Type\": 1.5"); },
       "rankDatas[0].Type\" is not a rank"},
      {"missing rank", "DataManager",
       [] { return Replace(Authored("DataManager"), "\"Type\": \"Epic\"", "\"Type\": \"Rare\""); },
       "rankDatas\" has no entry for rank Epic"},
      {"triple without a pick", "DataManager",
       [] { return Replace(Authored("DataManager"), "\"Type3\": \"Whale\"", "\"Type3\": \"Squid\""); }, "has no body pick for"},
      {"bad animal name", "DataManager", [] { return Replace(Authored("DataManager"), "\"Body\": \"Crab\"", "\"Body\": \"Cod\""); },
       "bodyPicks[0].Body"},
      {"no ranged setting", "BattleConfig",
       [] { return Replace(Authored("BattleConfig"), "\"isMelee\": false", "\"isMelee\": true"); }, "meleeRangeConfig[1]"},
      {"no band for level 2", "BattleConfig",
       [] { return Replace(Authored("BattleConfig"), "\"level\": 2,", "\"level\": 3,"); }, "at or below level 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text();
    // No text at all means the asset is absent; otherwise the text replaces the file.
    engine::Resources::OverrideText(std::string("config/") + c.asset + ".json",
                                    text.empty() ? std::nullopt : std::optional<std::string>(text));
    try {
      if (std::string(c.asset) == "DataManager") DataManager::Instance();
      else BattleConfig::Instance();
      ADD_FAILURE() << "expected an error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
    // A failed load must leave no instance behind, or the next case would get that one instead of
    // loading its own text.
    EXPECT_FALSE(DataManager::IsLoaded());
    EXPECT_FALSE(BattleConfig::IsLoaded());
    engine::Resources::ClearOverrides();
  }
  EXPECT_NE(DataManager::Instance(), nullptr) << "the next access tries again";
}

// The same table written another way (compact, escaped names, a byte-order mark, a repeated member
// whose last value counts) loads into the same data.
TEST_F(ConfigTest, ATableWrittenAnotherWayLoadsTheSame) {
  // A copy, not a pointer, because the instance is reset on the next line.
  const DataManager authored = *DataManager::Instance();
  DataManager::ResetInstance();
  // The dump has no spaces after colons, so the patterns below are written without them.
  std::string text = engine::Json::parse(Authored("DataManager")).dump();
  text = Replace(text, "\"Type1\":\"Crab\"", "\"Type1\":\"\\u0043r\\u0061b\"");
  // The wrong value comes first, so the icon check further down passes only if the later member
  // wins.
  text = Replace(text, "\"Icon\":\"icon_common\"", "\"Icon\":\"wrong\",\"Icon\":\"icon_\\u0063ommon\"");
  text = Replace(text, "1.75", "17.5e-1");
  engine::Resources::OverrideText("config/DataManager.json", "\xEF\xBB\xBF" + text);
  const DataManager* again = DataManager::Instance();
  // Must stop on a mismatch, since the loop indexes both lists by the same position.
  ASSERT_EQ(again->bodyPicks.size(), authored.bodyPicks.size());
  for (size_t i = 0; i < authored.bodyPicks.size(); ++i) {
    SCOPED_TRACE(i);
    const BodyPick &a = authored.bodyPicks[i], &b = again->bodyPicks[i];
    EXPECT_EQ(std::tie(a.IsRange, a.Type1, a.Type2, a.Type3, a.Body, a.Hand, a.Leg, a.pickedFromBase, a.ID),
              std::tie(b.IsRange, b.Type1, b.Type2, b.Type3, b.Body, b.Hand, b.Leg, b.pickedFromBase, b.ID));
  }
  ASSERT_EQ(again->rankDatas.size(), authored.rankDatas.size());
  for (size_t i = 0; i < authored.rankDatas.size(); ++i) {
    const HeroRankData &a = authored.rankDatas[i], &b = again->rankDatas[i];
    EXPECT_EQ(std::tie(a.Type, a.AtkMin, a.AtkMax, a.HpMin, a.HpMax, a.Icon, a.attackDuration, a.RankButton, a.RibonSkinName),
              std::tie(b.Type, b.AtkMin, b.AtkMax, b.HpMin, b.HpMax, b.Icon, b.attackDuration, b.RankButton, b.RibonSkinName));
    EXPECT_EQ(std::tie(a.Color.r, a.Color.g, a.Color.b, a.Color.a), std::tie(b.Color.r, b.Color.g, b.Color.b, b.Color.a));
  }
  EXPECT_EQ(again->rankDatas[0].Icon, "icon_common");
  EXPECT_EQ(again->EnemySizes, authored.EnemySizes) << "the same floats, bit for bit";
  EXPECT_EQ(again->flags.size(), authored.flags.size());
  EXPECT_EQ(again->mergeItemDatas.size(), authored.mergeItemDatas.size());
}

TEST_F(ConfigTest, PowerBandsFollowTheLevel) {
  BattleConfig* bc = BattleConfig::Instance();
  bc->Level1Power = {1, 50, 50};
  // Each entry is a starting level and two percentages, and the highest start not above the level
  // applies: level 9 still uses the band from 2 (1 + 10/100 = 1.1), level 10 moves to 1.2, and 100
  // stays in the last band. Equal bounds make the draw fixed.
  bc->levelPowers = {{2, 10, 10}, {10, 20, 20}, {30, 30, 30}};
  struct Case {
    int level;
    float rate;
  } cases[] = {{1, 1.5f}, {2, 1.1f}, {9, 1.1f}, {10, 1.2f}, {29, 1.2f}, {100, 1.3f}};
  for (auto& c : cases) EXPECT_FLOAT_EQ(bc->GetPowerRate(c.level), c.rate) << "level " << c.level;

  // With unequal bounds the upper one is excluded: 10 to 30 gives at most 29 percent, so 1.29. The
  // small tolerance covers float rounding.
  bc->levelPowers = {{2, 10, 30}};
  for (int i = 0; i < 200; ++i) {
    float r = bc->GetPowerRate(5);
    EXPECT_GE(r, 1.10f - 1e-6f);
    EXPECT_LE(r, 1.29f + 1e-6f);
  }
  bc->meleeRangeConfig[1].randomRate = 0;
  EXPECT_FLOAT_EQ(bc->GetRangeRate(), 0.0f);
  bc->meleeRangeConfig[1].randomRate = 100;
  EXPECT_FLOAT_EQ(bc->GetRangeRate(), 1.0f);
  EXPECT_EQ(bc->meleeRangeConfig[0].Type(), "Danh Gan");
  EXPECT_EQ(bc->meleeRangeConfig[1].Type(), "Danh Xa");
}

TEST(KordoCsvTest, OnlyCarriageReturnLineFeedSplitsLines) {
  // The arguments after the text are the zero-based column and the number of leading lines to
  // skip.
  EXPECT_EQ(KordoCsv::ReadCsv("h\r\na,b\r\nc,d", 1, 1), (std::vector<std::string>{"b", "d"}));
  // Without a carriage return the whole text is one line, and skipping one line leaves nothing.
  EXPECT_TRUE(KordoCsv::ReadCsv("h\na,b\nc,d", 1, 1).empty());
  EXPECT_EQ(KordoCsv::ReadCsv("x,\"a,b\"", 2, 0), (std::vector<std::string>{"b\""})) << "no quoting";
  EXPECT_EQ(KordoCsv::ReadCsv("a,,c", 1, 0), (std::vector<std::string>{""}));
  // The last row has only column 0, so asking for column 1 throws instead of returning a shorter
  // list.
  EXPECT_THROW(KordoCsv::ReadCsv("h\r\na,b\r\nc", 1, 1), CsvColumnError);
  EXPECT_THROW(KordoCsv::ReadCsv("h\r\na,b\r\n", 1, 1), CsvColumnError) << "a trailing line break is an empty line";
}

TEST(KordoCsvTest, TheRankTableHasANameAndACountryOnEveryRow) {
  // There is no engine fixture here, so the test sets the asset root itself.
  engine::Resources::SetAssetRoot(TIDEMERGE_ASSET_DIR);
  auto names = KordoCsv::ReadCsvAsset("rankdata", 0, 1);
  auto countries = KordoCsv::ReadCsvAsset("rankdata", 2, 1);
  EXPECT_GE(names.size(), 50u);
  EXPECT_EQ(names.size(), countries.size());
}
