// Analytic against the local analytics service: events queue in order until the service is ready,
// then leave one a frame; nothing above level 40; the "level" user property; remote values on the ads.
#include "engine/Engine.h"
#include "game/ads/Ads.h"
#include "game/analytics/Analytic.h"
#include "game/data/Profile.h"
#include "platform/AnalyticsService.h"
#include "platform/RemoteConfigService.h"
#include "platform/SocialService.h"
#include "support/EngineFixture.h"
#include "support/RaisedEvents.h"

#include <chrono>
#include <thread>

namespace {

// A service that records every call at once, so a test sees exactly what left the queue and when.
struct RecordingAnalytics : platform::AnalyticsService {
  // Points to the fixture's list, because the service itself is handed over to the platform layer.
  // It must be set before the first call.
  std::vector<std::string>* calls = nullptr;
  // Has to be set before `Analytic` runs its first frame, when the check reads it.
  platform::DependencyStatus status = platform::DependencyStatus::Available;
  void CheckAndFixDependencies(std::function<void(platform::DependencyStatus)> done) override {
    calls->push_back("check");
    done(status);  // the test drives when it answers by when it starts Analytic
  }
  void LogEvent(std::string name) override { calls->push_back(name); }
  void LogEvent(std::string name, std::vector<platform::AnalyticsParameter> parameters) override {
    // Only the number of parameters is kept, so `skill` with two of them is recorded as
    // "skill(2)".
    calls->push_back(name + "(" + std::to_string(parameters.size()) + ")");
  }
  void SetUserProperty(std::string name, std::string value) override { calls->push_back(name + "=" + value); }
};

// Remote values as a config server would have given them.
struct FixedConfig : platform::RemoteConfigService {
  // `std::less<>` lets `find` take the `string_view` key directly, without building a string.
  std::map<std::string, std::string, std::less<>> values;
  bool fail = false;
  // Ignores the timeout and answers inside the call, so a test can read the outcome on the next
  // line without running a frame.
  void Fetch(double, std::function<void(platform::FetchStatus)> done) override {
    done(fail ? platform::FetchStatus::Faulted : platform::FetchStatus::Completed);
  }
  void Activate() override {}
  platform::ConfigValue GetValue(std::string_view key) const override {
    auto it = values.find(key);
    // An unknown key gives a default `ConfigValue`, which stands for a key without a value.
    return it == values.end() ? platform::ConfigValue() : platform::ConfigValue(it->second);
  }
};

class AnalyticTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    // These settings are static, so a remote value from one test would otherwise tune the ads of
    // the next.
    game::Ads::CappingTime = 45;
    game::Ads::EnableCollapseBanner = true;
    EngineTest::TearDown();
  }
  // Installs a recording service and returns a reference to it, taken before ownership moves away.
  // The reference holds only until another service is set in its place.
  RecordingAnalytics& Record() {
    auto r = std::make_unique<RecordingAnalytics>();
    r->calls = &calls;
    RecordingAnalytics& ref = *r;
    platform::AnalyticsService::Set(std::move(r));
    return ref;
  }
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(AnalyticTest, EventsRaisedBeforeReadyLeaveOneAFrameInOrderAndTheLevelPropertyFollowsTheFirst) {
  Record();
  game::Profile::Instance()->UserData().Level = 12;
  game::Analytic* a = game::Analytic::Instance();  // starts on its first frame
  a->StartLevel(12);
  a->CompleteLevel(12);
  a->Skill(game::SkillType::Freeze, game::SkillActiveBy::Gold);
  EXPECT_EQ(a->eventDatas.size(), 3u);
  // No frame has run since `Analytic` was created, so not even the dependency check has been made.
  EXPECT_TRUE(calls.empty());
  Frames(1);
  // One frame does it all here because the fake answers the check at once: the first event leaves,
  // then the level property, and the other two events wait.
  EXPECT_EQ(calls, (std::vector<std::string>{"check", "level_start12", "level=12"}));
  Frames(1);
  EXPECT_EQ(calls.back(), "level_win12");
  Frames(5);
  // Five more frames bring only the one event still queued, so nothing is sent twice and the
  // property is not repeated.
  EXPECT_EQ(calls, (std::vector<std::string>{"check", "level_start12", "level=12", "level_win12", "skill(2)"}));
  EXPECT_TRUE(platform::SocialService::Get().IsInitialized());
  EXPECT_FALSE(platform::SocialService::Get().AutoLogAppEventsEnabled());
}

TEST_F(AnalyticTest, UnavailableDependenciesKeepEveryEventQueued) {
  // The status is changed through the returned reference before `Analytic` is created, in time for
  // its check.
  Record().status = platform::DependencyStatus::UnavailableMissing;
  game::Analytic::Instance()->BattleStartButtonClick();
  Frames(5);
  // A single "check" after five frames: a negative answer is not asked about again.
  EXPECT_EQ(calls, (std::vector<std::string>{"check"}));
  EXPECT_EQ(game::Analytic::Instance()->eventDatas.size(), 1u);
  EXPECT_TRUE(log.Contains("Could not resolve all Firebase dependencies: UnavailableMissing", engine::LogLevel::Error));
}

TEST_F(AnalyticTest, AboveLevelFortyNothingIsQueuedButTheLevelPropertyIsStillSet) {
  Record();
  // 41 is the first level at which events are dropped, and 40, tried below, is the last at which
  // they are kept.
  game::Profile::Instance()->UserData().Level = 41;
  game::Analytic::Instance()->LoseLevel(41);
  // This event takes no level as an argument and is dropped too, so the limit is measured on the
  // profile's level.
  game::Analytic::Instance()->BattleStartButtonClick();
  EXPECT_TRUE(game::Analytic::Instance()->eventDatas.empty());
  game::Analytic::Instance()->UpdateLevelProperty(42);
  // No frame has run, so the property goes straight to the service and does not wait in the queue.
  EXPECT_EQ(calls.back(), "level=42");
  game::Profile::Instance()->UserData().Level = 40;
  game::Analytic::Instance()->LoseLevel(40);
  EXPECT_EQ(game::Analytic::Instance()->eventDatas.back().EventName, "level_lose40");
}

TEST_F(AnalyticTest, TypedEventsCarryTheirNamesAndParameterKinds) {
  Record().status = platform::DependencyStatus::UnavailableOther;  // keep them queued to read them
  game::Analytic* a = game::Analytic::Instance();
  a->ClickVideoAnimal(game::AnimalType::Squid);
  a->ClickVideoSkill("LavaRainButton");
  a->Merge("Crab Shark", game::RankType::Rare, false);
  a->ClaimItem(game::AnimalType::Whale, 2, game::ItemAnimalFrom::VideoHome);
  a->Rewward("video_win", game::RewwardEvent::Claimed);
  a->OpenMergePopup();
  a->SkipStoryClick();
  a->LogTutorialStart("tut_merge_1");
  a->CheckShowInterstitial();
  std::vector<std::string> names;
  for (auto& e : a->eventDatas) names.push_back(e.EventName);
  EXPECT_EQ(names, (std::vector<std::string>{"video_open_itemSquid", "video_booster_LavaRainButton", "merge", "item_claim",
                                             "video_reward", "popup_ads_item", "skip", "tut_merge_1",
                                             "check_show_interstitial"}));
  // The indexes follow the calls above: 2 is `Merge` and 3 is `ClaimItem`. A new call placed
  // before them would shift both.
  const auto& merge = a->eventDatas[2].Parameters;
  EXPECT_EQ(std::get<std::string>(merge[0].value), "Crab Shark");
  // Enum values leave as 64-bit integers, so `Rare` arrives as 3. `std::get` throws if the
  // parameter holds another type.
  EXPECT_EQ(std::get<int64_t>(merge[1].value), 3);
  EXPECT_EQ(merge[2].name, "have_form");
  EXPECT_EQ(std::get<int64_t>(merge[2].value), 1);
  const auto& claim = a->eventDatas[3].Parameters;
  EXPECT_EQ(std::get<std::string>(claim[0].value), "Whale");
  EXPECT_EQ(std::get<int64_t>(claim[2].value), 1);
}

TEST_F(AnalyticTest, ToastsEchoEventsOnlyWhenSwitchedOn) {
  Record();
  // The control: with the switch off the same event leaves no toast.
  game::Analytic::Instance()->BattleEnd(true, 700);
  EXPECT_FALSE(log.Contains("Toast:"));
  game::Analytic::LogToast = true;
  game::Analytic::Instance()->BattleEnd(true, 700);
  game::Analytic::Instance()->Rewward("video_win", game::RewwardEvent::Click);
  // Switched off before the checks, because the flag is static and would go on echoing in later
  // tests.
  game::Analytic::LogToast = false;
  // The toast is the event's name, two spaces, then name=value pairs, with `true` written as 1.
  EXPECT_TRUE(log.Contains("Toast: battle_end  status=1 gold_in=700"));
  EXPECT_TRUE(log.Contains("Toast: video_reward  reward_name=video_win action=1"));
}

// Each row gives the fetched values, whether the fetch fails, and the settings the ads must end up
// with. Text that cannot be read as a number or flag leaves the setting alone, as does a failed
// fetch.
TEST_F(AnalyticTest, RemoteValuesTuneTheAdsAndAKeyWithoutAValueKeepsTheirs) {
  struct Case {
    const char* name;
    std::map<std::string, std::string, std::less<>> values;
    bool fail;
    float capping;
    bool collapse;
  };
  const std::vector<Case> cases = {
      {"AdsTime 30", {{"AdsTime", "30"}}, false, 30, true},
      {"collapsible banner off", {{"EnableCollapseBanner", "false"}, {"AdsTime", "12.5"}}, false, 12.5f, false},
      {"failed fetch", {}, true, 45, true},
      {"values that are not numbers or flags", {{"AdsTime", "soon"}, {"EnableCollapseBanner", "maybe"}}, false, 45, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every round starts from the defaults. Without this the failed fetch would find the 12.5 of
    // the row before it and not 45.
    game::Ads::CappingTime = 45;
    game::Ads::EnableCollapseBanner = true;
    auto config = std::make_unique<FixedConfig>();
    config->values = c.values;
    config->fail = c.fail;
    platform::RemoteConfigService::Set(std::move(config));
    // The values are applied before this returns, since the fake calls back at once.
    game::Analytic::Instance()->FetchRemoteConfig();
    EXPECT_FLOAT_EQ(game::Ads::CappingTime, c.capping);
    EXPECT_EQ(game::Ads::EnableCollapseBanner, c.collapse);
  }
}

TEST_F(AnalyticTest, TheLocalServiceStoresWhatWasDispatched) {
  // No `Record()` here, so the events go to the local service and are read back from what it
  // stored.
  game::Analytic* a = game::Analytic::Instance();
  a->StartLevel(1);
  a->BattleEnd(false, 0);
  // The service answers once its worker has opened the store; then one event leaves a frame.
  for (int i = 0; i < 400 && !a->eventDatas.empty(); ++i) {
    Frames(1);
    // The worker needs real time, which frames alone do not give it. 400 rounds of 5 ms allow it
    // at least two seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Tells an emptied queue from a loop that ran out of rounds.
  EXPECT_TRUE(a->eventDatas.empty());
  EXPECT_EQ(testsupport::RaisedNames(), (std::vector<std::string>{"level_start1", "battle_end"}));
}
