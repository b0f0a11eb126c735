#pragma once
// `tidemerge battle [--data-dir D] [--seed S] [--level L] [--heroes N] [--skills none|auto]`: plays one
// battle headless as a player would (the strongest heroes placed, fight pressed, from level 3 the first
// skill offered taken and, with auto, fired whenever ready) and prints one JSON line:
//   {"level":1,"result":"win","sim_seconds":31.40,"frames":1884,"hero_health":120,"enemy_health":0,"skills_fired":0,"wall_seconds":0.02}
// skills_fired counts the skills fired (always 0 with --skills none). The result is "win", "lose" or "timeout" (not decided after 10 simulated minutes). The player's record
// changes as in a real battle (play count, saved wave, lost flag). Exit codes: 0 played, 2 usage error.
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "battle".
int RunBattleCommand(const std::vector<std::string>& args);
int RunBattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
