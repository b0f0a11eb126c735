#pragma once
// Game events for the analytics service. Every typed operation queues its event (only while the
// player's level is at most 40); once the service said its dependencies are available, the queue
// drains one event a frame, in the order raised. Starting also switches the social service's automatic
// event logging off and fetches the remote configuration, whose two values tune the ads.
#include "game/analytics/EventQueue.h"
#include "game/data/GameTypes.h"
#include "game/foundation/LazySingleton.h"
#include "platform/AnalyticsService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

using AnalyticParameter = platform::AnalyticsParameter;

struct EventData {
  std::string EventName;
  std::vector<AnalyticParameter> Parameters;
  EventData() = default;
  EventData(std::string eventName, std::vector<AnalyticParameter> parameters)
      : EventName(std::move(eventName)), Parameters(std::move(parameters)) {}
};

class Analytic : public foundation::LazySingleton<Analytic> {
 public:
  static constexpr int StopEventLevel = 40;
  static constexpr const char* KEY_AdsTime = "AdsTime";
  static constexpr const char* KEY_EnableCollapseBanner = "EnableCollapseBanner";
  // Set when the service became ready: the user property "level" goes with the next dispatched event.
  static inline bool requestUpdateLevelPropertye = false;
  // A developer switch: echo each raised event as a short toast.
  static inline bool LogToast = false;

  // Plain events.
  void StartLevel(int level) { LogEvent("level_start" + std::to_string(level)); }
  void CompleteLevel(int level) { LogEvent("level_win" + std::to_string(level)); }
  void LoseLevel(int level) { LogEvent("level_lose" + std::to_string(level)); }
  void BattleStartButtonClick();
  void OpenWinPopup() { LogEvent("popup_ads_win"); }
  void OpenMergePopup() { LogEvent("popup_ads_item"); }
  void ClickClaimX2() { LogEvent("video_win"); }
  void CompleteClaimX2() { LogEvent("complete_video_win"); }
  // `skillObjectName`: the name of the skill button's scene object.
  void ClickVideoSkill(const std::string& skillObjectName) { LogEvent("video_booster_" + skillObjectName); }
  void ClickVideoAnimal(AnimalType animalType) { LogEvent(std::string("video_open_item") + ToString(animalType)); }
  void SkipStoryClick();
  void LogTutorialStart(const std::string& tut) { LogEvent(tut); }
  void LogTutorialEnd(const std::string& tut) { LogEvent(tut); }
  void CheckShowInterstitial() { LogEvent("check_show_interstitial"); }

  // Events with parameters.
  void Rewward(const std::string& placemancent, RewwardEvent rewwardEvent);
  void Merge(const std::string& createdHeroName, RankType rankType, bool isBase);
  void BattleEnd(bool isWin, int gold);
  void ClaimItem(AnimalType animalType, int number, ItemAnimalFrom form);
  void Skill(SkillType type, SkillActiveBy skillBy);

  void LogEvent(const std::string& eventName);
  void LogEventWithParameters(const std::string& eventName, std::vector<AnalyticParameter> parameters);
  // Sets the user property "level" at once (not queued, whatever the level).
  void UpdateLevelProperty(int level);

  void FetchRemoteConfig();
  // Applies the remote values to the ads; a key without a value keeps what the ads have.
  static void RefrectProperties();

  bool ready = false;
  EventQueue<EventData> eventDatas;

  void OnStart() override;
  // Sends at most one queued event a frame once ready.
  void OnUpdate() override;

 private:
  void OnDependencies(platform::DependencyStatus status);
  static void Toast(const std::string& message);
};

}  // namespace game
