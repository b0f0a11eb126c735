#pragma once
// `tidemerge prefs`: inspect and edit the key-value store from the command line.
//   list | get KEY | set [--int|--float|--string] KEY VALUE | delete KEY   [--data-dir D]
// Exit codes: 0 done, 1 the key is missing, 2 a usage error or a value of the wrong form.
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `args` are the words after "prefs". Prints to stdout and stderr.
int RunPrefsCommand(const std::vector<std::string>& args);
// The same, printing to the given streams.
int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
