#pragma once
// `tidemerge profile show | saved-form | export FILE | import FILE [--data-dir D]`: the player's record
// as the game reads it, exactly as it would store it, and moving it in and out of the store.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {
int RunProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunProfileCommand(const std::vector<std::string>& args);
}  // namespace app
