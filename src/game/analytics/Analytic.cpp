/*
 * Collects game events in a queue and passes them on from the frame update. The typed operations
 * optionally show a toast, then meet in LogEventWithParameters, which applies the level limit and
 * appends to eventDatas. OnStart asks for the service's dependencies; the reply sets ready, and
 * until then OnUpdate leaves the queue alone, so events raised early are kept. The remote
 * configuration takes a separate path: its callback writes straight into static members of Ads.
 */
#include "game/analytics/Analytic.h"

#include "engine/Log.h"
#include "game/ads/Ads.h"
#include "game/data/Profile.h"
#include "game/foundation/ToastUtil.h"
#include "platform/RemoteConfigService.h"
#include "platform/SocialService.h"

namespace game {

// Callers test LogToast first, so that a message is only built when it is shown.
void Analytic::Toast(const std::string& message) { foundation::ToastUtil::ShowAndroidToastMessage(message); }

// The empty list matters later: OnUpdate picks the service call without parameters by it.
void Analytic::LogEvent(const std::string& eventName) { LogEventWithParameters(eventName, {}); }

void Analytic::LogEventWithParameters(const std::string& eventName, std::vector<AnalyticParameter> parameters) {
  // Tested when the event is raised, not when it is sent: level 40 still queues and level 41
  // drops, but an event queued at level 40 goes out even if the player has reached 41 by then.
  if (Profile::Instance()->UserData().Level > StopEventLevel) return;
  eventDatas.emplace_back(eventName, std::move(parameters));
}

void Analytic::BattleStartButtonClick() {
  if (LogToast) Toast("battle_start");
  LogEvent("battle_start");
}

void Analytic::SkipStoryClick() {
  if (LogToast) Toast("skip");
  LogEvent("skip");
}

void Analytic::Rewward(const std::string& placemancent, RewwardEvent rewwardEvent) {
  // The enum is sent as its number, so renumbering RewwardEvent changes what "action" means in the
  // reports.
  const int action = static_cast<int>(rewwardEvent);
  if (LogToast) {
    Toast("video_reward  reward_name=" + placemancent + " action=" + std::to_string(action));
  }
  LogEventWithParameters("video_reward", {{"reward_name", placemancent}, {"action", int64_t{action}}});
}

void Analytic::Merge(const std::string& createdHeroName, RankType rankType, bool isBase) {
  // A base hero reports 0, any other 1.
  const int haveForm = isBase ? 0 : 1;
  if (LogToast) {
    Toast("merge hero=" + createdHeroName + " rarity=" + std::to_string(static_cast<int>(rankType)) +
          " have_from=" + std::to_string(haveForm));
  }
  LogEventWithParameters("merge", {{"hero", createdHeroName},
                                   {"rarity", int64_t{static_cast<int>(rankType)}},
                                   {"have_form", int64_t{haveForm}}});
}

void Analytic::BattleEnd(bool isWin, int gold) {
  if (LogToast) {
    Toast("battle_end  status=" + std::to_string(isWin ? 1 : 0) + " gold_in=" + std::to_string(gold));
  }
  // A win with 250 gold queues status=1 and gold_in=250; a defeat has status=0.
  LogEventWithParameters("battle_end", {{"status", int64_t{isWin ? 1 : 0}}, {"gold_in", int64_t{gold}}});
}

void Analytic::ClaimItem(AnimalType animalType, int number, ItemAnimalFrom form) {
  const int from = static_cast<int>(form);
  if (LogToast) {
    Toast(std::string("item_claim  item_name=") + ToString(animalType) + " number=" + std::to_string(number) +
          " from=" + std::to_string(from));
  }
  // The animal goes out by its ToString name and the source by its enum number, so renaming the
  // one or renumbering the other alters the reported data.
  LogEventWithParameters("item_claim", {{"item_name", std::string(ToString(animalType))},
                                        {"number", int64_t{number}},
                                        {"from", int64_t{from}}});
}

void Analytic::Skill(SkillType type, SkillActiveBy skillBy) {
  const int from = static_cast<int>(skillBy);
  if (LogToast) {
    Toast(std::string("skill  skill_name=") + ToString(type) + " from=" + std::to_string(from));
  }
  LogEventWithParameters("skill", {{"skill_name", std::string(ToString(type))}, {"from", int64_t{from}}});
}

void Analytic::UpdateLevelProperty(int level) {
  if (LogToast) {
    Toast("update level property: " + std::to_string(level));
  }
  // User property values are text here, so level 7 is set as "7".
  platform::AnalyticsService::Get().SetUserProperty("level", std::to_string(level));
}

void Analytic::OnStart() {
  // The dependency reply may come after this instance is gone; the handle then gives null and the
  // reply is ignored.
  engine::Handle<Analytic> self(this);
  platform::AnalyticsService::Get().CheckAndFixDependencies([self](platform::DependencyStatus status) {
    if (Analytic* a = self.Get()) a->OnDependencies(status);
  });
  platform::SocialService& social = platform::SocialService::Get();
  social.Init();
  social.SetAutoLogAppEventsEnabled(false);
}

void Analytic::OnDependencies(platform::DependencyStatus status) {
  // On this path ready stays false: queued events keep waiting and the remote configuration is not
  // fetched.
  if (status != platform::DependencyStatus::Available) {
    engine::Log::Errorf("Could not resolve all Firebase dependencies: {}", platform::ToString(status));
    return;
  }
  engine::Log::Info("Firebase Ready");
  FetchRemoteConfig();
  ready = true;
  // Only a request: OnUpdate sets the property after it has sent an event, reading the level at
  // that moment.
  requestUpdateLevelPropertye = true;
}

void Analytic::OnUpdate() {
  // An empty queue also holds back a requested level property, since the return comes before that
  // step.
  if (!ready || eventDatas.empty()) return;
  EventData e = eventDatas.pop_front();
  // Tested once so that the log text is not built when debug messages are off. The logging has to
  // precede each send, which moves the name away.
  const bool debug = engine::Log::MinimumLevel() <= engine::LogLevel::Debug;
  if (!e.Parameters.empty()) {
    if (debug) engine::Log::Write(engine::LogLevel::Debug, "FIRE_BASE EVENT WITH PARAMENTERS: " + e.EventName);
    platform::AnalyticsService::Get().LogEvent(std::move(e.EventName), std::move(e.Parameters));
  } else {
    if (debug) engine::Log::Write(engine::LogLevel::Debug, "FIRE_BASE EVENT: " + e.EventName);
    platform::AnalyticsService::Get().LogEvent(std::move(e.EventName));
  }
  if (requestUpdateLevelPropertye) {
    UpdateLevelProperty(Profile::Instance()->UserData().Level);
    requestUpdateLevelPropertye = false;
  }
}

void Analytic::FetchRemoteConfig() {
  platform::RemoteConfigService::Get().Fetch(0, [](platform::FetchStatus status) {
    if (status == platform::FetchStatus::Completed) {
      engine::Log::Info("Log::: Fetch Remote Config: Completed........");
    } else {
      engine::Log::Info("Log::: Fetch Remote Config: Failed........");
    }
    // Runs after a failed fetch as well, so values the service already holds can still be applied.
    // Activating comes first because RefrectProperties reads the values right after it.
    platform::RemoteConfigService::Get().Activate();
    // Static members only: the instance may be gone by the time the fetch ends.
    RefrectProperties();
  });
}

void Analytic::RefrectProperties() {
  const platform::RemoteConfigService& config = platform::RemoteConfigService::Get();
  platform::ConfigValue adsTime = config.GetValue(KEY_AdsTime);
  // The two keys are checked separately, so a value of the wrong type leaves its own setting alone
  // and does not stop the other. A number of 30 gives a CappingTime of 30.
  if (adsTime.IsNumber()) Ads::CappingTime = static_cast<float>(adsTime.DoubleValue());
  platform::ConfigValue collapse = config.GetValue(KEY_EnableCollapseBanner);
  if (collapse.IsBool()) Ads::EnableCollapseBanner = collapse.BooleanValue();
}

}  // namespace game
