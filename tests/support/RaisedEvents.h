#pragma once
// Every analytics event the game raised in this run, in order: those the local analytics service
// already took (read back from its event store), then those still queued in Analytic.
#include "game/analytics/Analytic.h"
#include "platform/EventStore.h"
#include "platform/LocalAnalytics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<game::EventData> RaisedEvents() {
  std::vector<game::EventData> out;
  if (auto* local = dynamic_cast<platform::LocalAnalytics*>(&platform::AnalyticsService::Get())) {
    local->Flush();
    platform::EventStore store;
    std::string error;
    if (store.Open(local->StoreFile(), error, true))
      for (auto& e : store.Oldest(1 << 20))
        if (e.session == local->Session()) out.emplace_back(std::move(e.name), std::move(e.parameters));
  }
  if (game::Analytic::HasInstance())
    for (const game::EventData& e : game::Analytic::Instance()->eventDatas) out.push_back(e);
  return out;
}

inline std::vector<std::string> RaisedNames() {
  std::vector<std::string> names;
  for (auto& e : RaisedEvents()) names.push_back(e.EventName);
  return names;
}

inline bool Raised(const std::string& name) {
  auto names = RaisedNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace testsupport
