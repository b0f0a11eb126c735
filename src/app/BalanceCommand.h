#pragma once
// `tidemerge balance [--levels A-B] [--seeds N] [--jobs N] [--roster autoplay|common|FILE]
// [--players N] [--skills none|auto] [--csv F] [--svg F]`: the difficulty curve measured. Every level is fought N times
// (seeds 1..N), each battle a `tidemerge battle` worker process of its own, as many at once as --jobs
// (default: every core). Per level it reports the win rate, the mean and 90th-percentile battle length,
// the timeouts and the mean enemy and hero power: a table on the standard output, and as asked a CSV
// file and an SVG chart. Rosters: `common` gives each battle as many new Common heroes as the level has
// slots; `autoplay` takes each level's heroes from --players autoplay runs (seeds 1..N, default one per
// battle seed; battle seed k fights with player k's heroes, counting round), so the curve is the one players meet rather than
// one player's luck with the heroes it drew; FILE is such a roster file (tidemerge autoplay --rosters FILE).
#include <string>
#include <vector>

namespace app {

struct BalanceRow {
  int level = 0;
  int battles = 0;
  int wins = 0;
  int timeouts = 0;
  double meanSeconds = 0;
  double p90Seconds = 0;
  double enemyPower = 0;
  double heroPower = 0;
  double WinRate() const { return battles ? static_cast<double>(wins) / battles : 0; }
};

int RunBalanceCommand(const std::vector<std::string>& args);

std::string BalanceCsv(const std::vector<BalanceRow>& rows);
// A chart a designer reads at a glance: win rate per level as bars coloured by how the level plays
// (green 90 % and more, amber 50 to 90 %, red below half), the 50 % and 90 % lines, and the mean battle
// length as a line on its own scale.
std::string BalanceSvg(const std::vector<BalanceRow>& rows, const std::string& title);

}  // namespace app
