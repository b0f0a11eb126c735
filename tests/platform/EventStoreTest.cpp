// The analytics event store: what goes in comes out in order with its kinds, sessions count up, a
// damaged file is moved aside.
#include "platform/EventStore.h"
#include "support/EngineFixture.h"

#include <fstream>

using namespace platform;

namespace {
// Builds events with a fixed time and session 3, then puts them through a real store file to check
// order, parameter kinds, sessions, properties and recovery from damage. Each test takes a folder
// of its own from FreshDataDir, opens a store there before any other call on it, and removes the
// folder at its end. What one test leaves behind therefore cannot change the counts another
// expects.
StoredEvent Event(std::string name, std::vector<AnalyticsParameter> parameters = {}, std::optional<int64_t> level = {}) {
  StoredEvent e;
  e.timeMs = 1700000000000;
  e.session = 3;
  e.level = level;
  e.name = std::move(name);
  e.parameters = std::move(parameters);
  return e;
}
}  // namespace

TEST(EventStoreTest, EventsComeBackInOrderWithTheirParameterKinds) {
  auto dir = testsupport::FreshDataDir();
  EventStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / EventStore::kFileName, error)) << error;
  // Between them these cover an event with neither level nor parameters, one with a text, a whole
  // number and a fraction, and a number no double can hold: 9007199254740993 is 2^53 + 1 and would
  // come back as 9007199254740992 had it passed through one.
  std::vector<StoredEvent> events = {
      Event("level_start1"),
      Event("merge", {{"hero", std::string("Crab Squid")}, {"rarity", int64_t{1}}, {"ratio", 0.5}}, 2),
      Event("big", {{"n", int64_t{9007199254740993}}}),
  };
  ASSERT_TRUE(store.Append(events));
  // Append writes the ids into the caller's vector. The Delete below relies on that too.
  EXPECT_LT(events[0].id, events[1].id);
  auto back = store.Oldest(10);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].name, "level_start1");
  EXPECT_FALSE(back[0].level.has_value());
  EXPECT_EQ(back[1].level, 2);
  EXPECT_EQ(back[1].session, 3);
  ASSERT_EQ(back[1].parameters.size(), 3u);
  // Found by name, so the order of parameters within an event is not part of this check.
  for (const auto& p : back[1].parameters) {
    if (p.name == "hero") {
      EXPECT_EQ(std::get<std::string>(p.value), "Crab Squid");
    } else if (p.name == "rarity") {
      EXPECT_EQ(std::get<int64_t>(p.value), 1);
    } else {
      EXPECT_DOUBLE_EQ(std::get<double>(p.value), 0.5);
    }
  }
  EXPECT_EQ(std::get<int64_t>(back[2].parameters[0].value), 9007199254740993) << "64-bit integers stay exact";
  // Latest picks the newest two but hands them back oldest first: merge, then big.
  EXPECT_EQ(store.Latest(2).front().name, "merge");

  ASSERT_TRUE(store.Delete({events[0].id, events[2].id}));
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Oldest(5)[0].name, "merge");
  std::filesystem::remove_all(dir);
}

TEST(EventStoreTest, SessionsCountUpAcrossOpensAndUserPropertiesAreKept) {
  auto dir = testsupport::FreshDataDir();
  std::string error;
  {
    // The inner scope destroys the first store before the second opens, so the session number and
    // property below must come from the file.
    EventStore store;
    ASSERT_TRUE(store.Open(dir / EventStore::kFileName, error));
    EXPECT_EQ(store.StartSession(), 1);
    EXPECT_TRUE(store.SetUserProperty("level", "1", 1));
    EXPECT_TRUE(store.SetUserProperty("level", "2", 2));
  }
  EventStore store;
  ASSERT_TRUE(store.Open(dir / EventStore::kFileName, error));
  EXPECT_EQ(store.StartSession(), 2);
  EXPECT_EQ(store.UserProperty("level"), "2");
  // Setting level twice replaces its value, so one property is left, not two.
  EXPECT_EQ(store.UserProperties().size(), 1u);
  EXPECT_FALSE(store.UserProperty("missing").has_value());
  std::filesystem::remove_all(dir);
}

TEST(EventStoreTest, ADamagedFileIsMovedAsideAndAFreshStoreTakesNewEvents) {
  auto dir = testsupport::FreshDataDir();
  const auto file = dir / EventStore::kFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out << std::string(4096, 'x');
  }
  EventStore store;
  std::string error;
  ASSERT_TRUE(store.Open(file, error)) << error;
  EXPECT_NE(store.Note().find("damaged"), std::string::npos);
  std::vector<StoredEvent> events = {Event("after")};
  EXPECT_TRUE(store.Append(events));
  // Counts by the mark in the file name, since the rest of the new name is not fixed here.
  int aside = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++aside;
  EXPECT_EQ(aside, 1) << "the damaged file is kept";
  std::filesystem::remove_all(dir);
}

TEST(EventStoreTest, AReadOnlyOpenOfAMissingStoreFailsAndCreatesNothing) {
  auto dir = testsupport::FreshDataDir();
  EventStore store;
  std::string error;
  EXPECT_FALSE(store.Open(dir / EventStore::kFileName, error, true));
  EXPECT_FALSE(std::filesystem::exists(dir / EventStore::kFileName));
  std::filesystem::remove_all(dir);
}
