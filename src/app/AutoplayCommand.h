#pragma once
// `tidemerge autoplay [--levels N] [--seed S] [--data-dir D] [--window] [--speed X] [--screenshots DIR]
// [--rosters FILE]`: the real game played from its first screen by the Autoplayer, one JSON line per
// battle and a summary line:
//   {"level":3,"attempt":1,"result":"win","sim_seconds":74.2,"battle_seconds":21.5,"coins":610,
//    "heroes":{"Common":1,"UnCommon":1,"Rare":0,"Epic":0,"Legendary":0}}
//   {"summary":true,"levels_won":5,"battles":6,"level":6,"sim_seconds":402.1,"coins":1450,"heroes":{...}}
// It stops once level N is won. A screen where no tap makes progress for 60 simulated seconds stops the
// run with a message naming it (exit code 1); so does a level lost 10 times running. Headless, a seed
// gives the same run every time. --rosters writes each level's heroes at its first battle (for balance).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct AutoplayOptions {
  int levels = 40;
  std::optional<uint64_t> seed;
  std::string dataDir;
  bool window = false;
  double speed = 1;
  std::string screenshots;
  std::string rosters;
  std::string startScene;  // tests: start somewhere else than the home screen
};

int RunAutoplayCommand(const std::vector<std::string>& args);
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
