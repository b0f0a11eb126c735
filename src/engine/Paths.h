#pragma once
// Where the game keeps its files. The data folder holds the key-value store; the config folder holds
// settings.json. Each is made on demand, so callers can write into it at once.
//   data:   the override (--data-dir), else $TIDEMERGE_DATA_DIR, else $XDG_DATA_HOME (default ~/.local/share)
//           + /tidemerge
//   config: $XDG_CONFIG_HOME (default ~/.config) + /tidemerge
#include <filesystem>
#include <string_view>

namespace engine {

class Paths {
 public:
  // The data folder; `override` wins when not empty.
  static std::filesystem::path DataDir(std::string_view override = {});
  static std::filesystem::path ConfigDir();
  static std::filesystem::path SettingsFile();
};

}  // namespace engine
