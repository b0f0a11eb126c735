#include "game/analytics/Analytic.h"

#include "engine/Log.h"
#include "game/data/Profile.h"

namespace game {

void Analytic::LogEvent(const std::string& eventName) { LogEventWithParameters(eventName, {}); }

void Analytic::LogEventWithParameters(const std::string& eventName, std::vector<AnalyticParameter> parameters) {
  if (Profile::Instance()->UserData().Level > StopEventLevel) return;
  eventDatas.emplace_back(eventName, std::move(parameters));
}

void Analytic::BattleEnd(bool isWin, int gold) {
  LogEventWithParameters("battle_end", {{"status", int64_t{isWin ? 1 : 0}}, {"gold_in", int64_t{gold}}});
}

void Analytic::Skill(SkillType type, SkillActiveBy skillBy) {
  LogEventWithParameters("skill", {{"skill_name", std::string(ToString(type))}, {"from", int64_t{static_cast<int>(skillBy)}}});
}

void Analytic::Rewward(const std::string& placemancent, RewwardEvent rewwardEvent) {
  LogEventWithParameters("video_reward",
                         {{"reward_name", placemancent}, {"action", int64_t{static_cast<int>(rewwardEvent)}}});
}

void Analytic::OnUpdate() {
  if (!ready || eventDatas.empty()) return;
  EventData e = std::move(eventDatas.front());
  eventDatas.pop_front();
  engine::Log::Write(engine::LogLevel::Debug,
                     (e.Parameters.empty() ? "FIRE_BASE EVENT: " : "FIRE_BASE EVENT WITH PARAMENTERS: ") + e.EventName);
  sent.push_back(std::move(e.EventName));
}

}  // namespace game
