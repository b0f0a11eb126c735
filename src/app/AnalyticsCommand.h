#pragma once
// `tidemerge analytics`: read the analytics event store (analytics.sqlite3 in the data folder).
//   list [--last N] | counts | funnel [--svg FILE]   [--data-dir D]
// The store holds the events a collector has not acknowledged yet (all of them when none is set).
// Exit codes: 0 done, 1 no store or it cannot be read or the SVG cannot be written, 2 a usage error.
#include <ostream>
#include <string>
#include <vector>

namespace app {

int RunAnalyticsCommand(const std::vector<std::string>& args);
int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// One level's row of the funnel.
struct FunnelRow {
  int level = 0;
  long long starts = 0, wins = 0;
};
// The levels that have a "level_start<N>" or "level_win<N>" among the counts, in level order.
std::vector<FunnelRow> Funnel(const std::vector<std::pair<std::string, long long>>& counts);
// A bar chart of the funnel: starts and wins side by side for each level.
std::string FunnelSvg(const std::vector<FunnelRow>& rows);

}  // namespace app
