#pragma once
// The analytics service of a simulation's own folder (EngineOptions::scratchData) with no collector
// set: nobody will read or send its events, so they are kept in plain lists for the run, stamped as the
// local service stamps them, without a writer thread or an event store.
#include "platform/AnalyticsService.h"
#include "platform/EventStore.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class MemoryAnalytics final : public AnalyticsService {
 public:
  // Answers Available on the main thread, at the start of the next frame.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(std::string name) override;
  void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string name, std::string value) override;

  // Oldest first; ids rise from 1 and the session is always 1.
  const std::vector<StoredEvent>& Events() const { return events_; }
  std::optional<std::string> UserProperty(const std::string& name) const;

 private:
  std::vector<StoredEvent> events_;
  std::vector<std::pair<std::string, std::string>> properties_;
  std::optional<int64_t> level_;  // the "level" property, as events are raised
};

}  // namespace platform
