#include "app/App.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace app {
namespace {
void PrintUsage() {
  std::puts("usage: tidemerge [--headless] [--frames N] [--seed S] [--data-dir D] [--script FILE]\n"
            "       tidemerge --help | --version");
}
}  // namespace

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (auto& a : args) {
    if (a == "--help" || a == "-h") {
      PrintUsage();
      return 0;
    }
    if (a == "--version") {
      std::printf("tidemerge %s\n", TIDEMERGE_VERSION);
      return 0;
    }
  }
  PrintUsage();
  return 0;
}

}  // namespace app
