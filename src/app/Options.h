#pragma once
// Command-line options shared by the game and the tools.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  long frames = -1;  // -1: until the script ends or the game quits (headless without a script: 600)
  std::optional<uint64_t> seed;
  std::string dataDir;
  std::string assetDir;  // empty: the built-in asset folder
  std::string script;
  std::string scene;  // start here instead of the first scene
  int windowWidth = 0, windowHeight = 0;  // --window WxH; 0: the remembered or fitted size
  std::vector<std::string> rest;  // a tool's own words (prefs, profile, battle, ...)
};

// Parses argv; on a usage error returns false with a message.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

}  // namespace app
