/*
 * Keeps events and user properties in plain vectors for the length of the run. SetUserProperty
 * maintains level_, and LogEvent stamps its current value on each new event, so a later level
 * change leaves earlier events as they were.
 */
#include "platform/MemoryAnalytics.h"

#include "platform/MainThread.h"

namespace platform {

void MemoryAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  MainThread::Post([done = std::move(done)] {
    if (done) done(DependencyStatus::Available);
  });
}

void MemoryAnalytics::LogEvent(std::string name) { LogEvent(std::move(name), {}); }

void MemoryAnalytics::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
  StoredEvent& e = events_.emplace_back();
  // The size already includes this event, so the first id is 1.
  e.id = static_cast<int64_t>(events_.size());
  e.timeMs = NowMs();
  e.session = 1;
  e.level = level_;
  e.name = std::move(name);
  e.parameters = std::move(parameters);
}

void MemoryAnalytics::SetUserProperty(std::string name, std::string value) {
  // Parsed before the loop, which may move value away.
  if (name == "level") level_ = ParseLevel(value);
  for (auto& [n, v] : properties_)
    if (n == name) {
      v = std::move(value);
      return;
    }
  // Reached only for a new name; a known one had its value replaced in place, so names stay
  // unique.
  properties_.emplace_back(std::move(name), std::move(value));
}

std::optional<std::string> MemoryAnalytics::UserProperty(const std::string& name) const {
  for (const auto& [n, v] : properties_)
    if (n == name) return v;
  return std::nullopt;
}

}  // namespace platform
