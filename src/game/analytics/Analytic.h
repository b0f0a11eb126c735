#pragma once
// Game events for the analytics service. Every typed operation queues its event (only while the
// player's level is at most 40); the queue drains one event a frame once the service is ready. The
// service is not started yet, so events stay queued.
#include "game/data/GameTypes.h"
#include "game/foundation/LazySingleton.h"

#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

namespace game {

struct AnalyticParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

struct EventData {
  std::string EventName;
  std::vector<AnalyticParameter> Parameters;
  EventData(std::string eventName, std::vector<AnalyticParameter> parameters)
      : EventName(std::move(eventName)), Parameters(std::move(parameters)) {}
};

class Analytic : public foundation::LazySingleton<Analytic> {
 public:
  static constexpr int StopEventLevel = 40;

  void StartLevel(int level) { LogEvent("level_start" + std::to_string(level)); }
  void CompleteLevel(int level) { LogEvent("level_win" + std::to_string(level)); }
  void LoseLevel(int level) { LogEvent("level_lose" + std::to_string(level)); }
  void BattleStartButtonClick() { LogEvent("battle_start"); }
  void OpenWinPopup() { LogEvent("popup_ads_win"); }
  void ClickClaimX2() { LogEvent("video_win"); }
  void CompleteClaimX2() { LogEvent("complete_video_win"); }
  void BattleEnd(bool isWin, int gold);
  void Skill(SkillType type, SkillActiveBy skillBy);
  void Rewward(const std::string& placemancent, RewwardEvent rewwardEvent);

  void LogEvent(const std::string& eventName);
  void LogEventWithParameters(const std::string& eventName, std::vector<AnalyticParameter> parameters);

  bool ready = false;
  std::deque<EventData> eventDatas;
  // Names of the events sent, for the headless tools and tests.
  std::vector<std::string> sent;

  // Sends at most one queued event a frame once ready.
  void OnUpdate() override;
};

}  // namespace game
