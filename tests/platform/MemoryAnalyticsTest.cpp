// Which analytics service a run gets: a simulation's own folder with no collector keeps its events in
// memory (no writer thread, no store file); a player's folder stores them in the event store as ever.
#include "platform/LocalAnalytics.h"
#include "platform/MemoryAnalytics.h"
#include "support/EngineFixture.h"

#include <optional>

using namespace platform;

namespace {

class AnalyticsChoiceTest : public testsupport::EngineTest {
 protected:
  void StartRun(bool scratch) {
    engine::Engine::Shutdown();
    engine::EngineOptions o = Options();
    o.scratchData = scratch;
    o.storeDiskSync = !scratch;
    engine::Engine::Init(o);
  }
  // Raises what a battle raises: a level, two events around a change of level.
  static void Raise() {
    AnalyticsService& a = AnalyticsService::Get();
    a.LogEvent("before_level");
    a.SetUserProperty("level", "4");
    a.LogEvent("battle_start", {{"wave", int64_t{2}}, {"name", std::string("boss")}});
    a.SetUserProperty("level", "5");
    a.LogEvent("battle_end");
  }
};

TEST_F(AnalyticsChoiceTest, SimulationFolderKeepsEventsInMemoryStampedLikeTheStore) {
  StartRun(true);
  Raise();
  auto* memory = dynamic_cast<MemoryAnalytics*>(&AnalyticsService::Get());
  ASSERT_NE(memory, nullptr);
  const auto& events = memory->Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "before_level");
  EXPECT_EQ(events[0].level, std::nullopt);
  EXPECT_EQ(events[1].name, "battle_start");
  EXPECT_EQ(events[1].level, 4);
  ASSERT_EQ(events[1].parameters.size(), 2u);
  EXPECT_EQ(std::get<int64_t>(events[1].parameters[0].value), 2);
  EXPECT_EQ(events[2].level, 5);
  EXPECT_LT(events[0].id, events[2].id);
  EXPECT_EQ(memory->UserProperty("level"), "5");
  EXPECT_EQ(memory->UserProperty("missing"), std::nullopt);

  // The dependency check answers on the main thread, a frame later, as the game expects.
  std::optional<DependencyStatus> status;
  memory->CheckAndFixDependencies([&](DependencyStatus s) { status = s; });
  EXPECT_FALSE(status.has_value());
  Frames(1);
  EXPECT_EQ(status, DependencyStatus::Available);
  AnalyticsService::Get().Flush();
  EXPECT_FALSE(std::filesystem::exists(dataDir / EventStore::kFileName)) << "nothing is written to the folder";
}

TEST_F(AnalyticsChoiceTest, PlayerFolderStoresEveryEventInTheEventStore) {
  StartRun(false);
  Raise();
  auto* local = dynamic_cast<LocalAnalytics*>(&AnalyticsService::Get());
  ASSERT_NE(local, nullptr);
  local->Flush();
  EventStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dataDir / EventStore::kFileName, error, true)) << error;
  const auto events = store.Oldest(10);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].name, "battle_start");
  EXPECT_EQ(events[1].level, 4);
  EXPECT_EQ(events[2].level, 5);
  EXPECT_EQ(store.UserProperty("level"), "5");
}

}  // namespace
