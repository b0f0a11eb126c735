#pragma once
// Entry point shared by the executables and the command-line tests.
#include <string>
#include <vector>

namespace app {
int Main(int argc, char** argv);

// The words after the program's name, as Main was given them (the headless program hands them on to
// the windowed one).
const std::vector<std::string>& CommandLine();
}  // namespace app
