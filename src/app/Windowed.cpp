#include "app/Windowed.h"

#include <cstdio>

namespace app {

int RunWindowed(const engine::EngineOptions&, FrameHook) {
  std::fprintf(stderr, "tidemerge: the windowed game is not built yet; run with --headless\n");
  return 2;
}

}  // namespace app
