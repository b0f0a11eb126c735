// Levelled log, floating debug texts, the read-only dictionary.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/TextMesh.h"
#include "game/foundation/Debug3DText.h"
#include "game/foundation/FoundationPrefabs.h"
#include "game/foundation/KordoDebug.h"
#include "game/foundation/KordoDebugTime.h"
#include "game/foundation/ReadOnlyDictionary.h"

#include <map>

using namespace engine;
using namespace foundation;

// Runs logging and floating debug texts against a live engine, and checks the read-only dictionary
// with plain tests that need no engine. The fixture registers the foundation prefabs once the base
// set-up is done, because DebugText3D gives null when its prefab is absent. Log checks read the
// records kept by the base fixture, while the texts' show times are tested by stepping engine
// time. The dictionary tests wrap a map that stays in the test's hands, so the view can be
// compared with its source.
class DiagnosticsTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterFoundationPrefabs();
  }
};

TEST_F(DiagnosticsTest, LogWritesAtTheLevelOfItsType) {
  const std::vector<std::pair<LogType, LogLevel>> cases = {
      {LogType::Info, LogLevel::Info}, {LogType::Warning, LogLevel::Warning}, {LogType::Error, LogLevel::Error}};
  for (const auto& [type, level] : cases) {
    // Emptied for each case, so the size check counts only the record of this call.
    log.records.clear();
    KordoDebug::Log("tide", type);
    ASSERT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.records[0].level, level);
    EXPECT_EQ(log.records[0].text, "tide");
  }
  log.records.clear();
  // The cast makes a type outside the three cases above; its message must be dropped, not written
  // at some fallback level.
  KordoDebug::Log("nothing", static_cast<LogType>(7));
  EXPECT_TRUE(log.records.empty());
}

TEST_F(DiagnosticsTest, DebugText3DShowsItsTextAndHidesAfterShowTime) {
  GameObject* text = KordoDebug::DebugText3D("hp 10", {1, 2, 3}, Color(1, 0, 0), 0.5f, 1);
  ASSERT_NE(text, nullptr);
  auto* mesh = text->GetComponent<TextMesh>();
  EXPECT_EQ(mesh->text, "hp 10");
  EXPECT_EQ(mesh->color, Color(1, 0, 0));
  EXPECT_FLOAT_EQ(mesh->fontSize, 0.5f);
  EXPECT_EQ(text->transform()->position(), Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(text->GetComponent<Debug3DText>()->ShowDuration, 1);
  // 0.9 s is short of the 1 s show time; the next 0.2 s brings the total to 1.1 s. Hiding only
  // deactivates the object, so the pointer can still be read.
  Engine::RunFor(0.9);
  EXPECT_TRUE(text->activeSelf());
  Engine::RunFor(0.2);
  EXPECT_FALSE(text->activeSelf());
}

TEST_F(DiagnosticsTest, DebugText3DWithoutColourKeepsThePrefabColourAndDefaultsToThreeSeconds) {
  // The overload without a colour takes the size and then the show time, here 3 s: shown at 2.9 s,
  // hidden at 3.1 s.
  GameObject* text = KordoDebug::DebugText3D("x", {0, 0, 0}, 1, 3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<TextMesh>()->color, Color::White());
  Engine::RunFor(2.9);
  EXPECT_TRUE(text->activeSelf());
  Engine::RunFor(0.2);
  EXPECT_FALSE(text->activeSelf());
}

TEST_F(DiagnosticsTest, DebugText3DWithoutThePrefabLogsAndGivesNothing) {
  // Takes away what SetUp registered, so the text has nothing to be built from.
  Resources::ClearPrefabs();
  EXPECT_EQ(KordoDebug::DebugText3D("x", {0, 0, 0}, 1, 1), nullptr);
  EXPECT_TRUE(log.Contains("Debug3DText", LogLevel::Error));
}

TEST_F(DiagnosticsTest, DebugTimeRunsTheBlock) {
  int runs = 0;
  KordoDebugTime::Execute("block", [&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

TEST(ReadOnlyDictionaryTest, EveryChangeFailsAndLeavesTheDictionaryUnchanged) {
  std::map<std::string, int> owned = {{"crab", 1}, {"whale", 5}};
  ReadOnlyDictionary<std::string, int> view(owned);
  // Wrapping each change in a closure lets them all go through the same try block below.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"Add", [&] { view.Add("shark", 2); }},
      {"Add pair", [&] { view.Add(std::pair<const std::string, int>{"shark", 2}); }},
      {"Remove", [&] { view.Remove("crab"); }},
      {"Remove pair", [&] { view.Remove(std::pair<const std::string, int>{"crab", 1}); }},
      {"Set", [&] { view.Set("crab", 9); }},
      {"Clear", [&] { view.Clear(); }},
  };
  // A copy from before the first change; comparing after each one also catches a change that
  // alters the map and then throws.
  const auto before = owned;
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    try {
      change();
      ADD_FAILURE() << "the change went through";
    } catch (const NotSupportedError& e) {
      EXPECT_STREQ(e.what(), "This dictionary is read-only");
    }
    EXPECT_EQ(owned, before);
  }
}

TEST(ReadOnlyDictionaryTest, LookupsPassThroughToTheWrappedDictionary) {
  std::map<std::string, int> owned = {{"crab", 1}, {"whale", 5}};
  ReadOnlyDictionary<std::string, int> view(owned);
  EXPECT_TRUE(view.IsReadOnly());
  EXPECT_TRUE(view.ContainsKey("crab"));
  EXPECT_FALSE(view.ContainsKey("squid"));
  int value = 0;
  EXPECT_TRUE(view.TryGetValue("whale", value));
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(view.TryGetValue("squid", value));
  EXPECT_EQ(view["crab"], 1);
  // A missing key throws here, where std::map's own operator[] would insert it.
  EXPECT_THROW(view["squid"], std::out_of_range);
  EXPECT_TRUE(view.Contains({"crab", 1}));
  EXPECT_FALSE(view.Contains({"crab", 2}));
  EXPECT_EQ(view.Keys(), (std::vector<std::string>{"crab", "whale"}));
  EXPECT_EQ(view.Values(), (std::vector<int>{1, 5}));
  // One element is already there and the copy starts at index 1, so the vector must grow to 3:
  // crab at 1, whale at 2.
  std::vector<std::pair<std::string, int>> copy(1);
  view.CopyTo(copy, 1);
  EXPECT_EQ(copy.size(), 3u);
  EXPECT_EQ(copy[2].first, "whale");
  owned["squid"] = 3;  // the owner may still change it; the view sees that
  EXPECT_EQ(view.Count(), 3);
  int sum = 0;
  for (const auto& [k, v] : view) sum += v;
  // 1 + 5 + 3, so iteration includes the squid added after the view was made.
  EXPECT_EQ(sum, 9);
}
