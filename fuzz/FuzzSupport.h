#pragma once
// Shared by the fuzz targets: a quiet log, the game's own assets, and a check that stops the run with
// a message when a property does not hold.
#include "engine/Log.h"
#include "engine/Resources.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Quiet() {
  engine::Log::SetConsoleEnabled(false);
  engine::Resources::SetAssetRoot(TIDEMERGE_ASSET_DIR);
}

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

}  // namespace fuzz
