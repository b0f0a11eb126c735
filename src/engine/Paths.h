#pragma once
// Where the game keeps its files. The data folder holds the key-value store; the config folder holds
// settings.json. Each is made on demand, so callers can write into it at once.
//   data:   the override (--data-dir), else $TIDEMERGE_DATA_DIR, else $XDG_DATA_HOME (default ~/.local/share)
//           + /tidemerge
//   config: $XDG_CONFIG_HOME (default ~/.config) + /tidemerge
//   assets: the override (--asset-dir), else $TIDEMERGE_ASSET_DIR, else the installed folder beside the
//           program (<bin>/../share/tidemerge/assets), else the source tree it was built from
#include <filesystem>
#include <string_view>

namespace engine {

class Paths {
 public:
  // The data folder; `override` wins when not empty.
  static std::filesystem::path DataDir(std::string_view override = {});
  static std::filesystem::path ConfigDir();
  static std::filesystem::path SettingsFile();
  // The game's read-only assets (configuration, localisation, tables); `override` wins when not empty.
  static std::filesystem::path AssetDir(std::string_view override = {});
  // The same search, with the program's own path and the built-in folder given (for tests).
  static std::filesystem::path AssetDirFor(std::string_view override, std::string_view environment,
                                           const std::filesystem::path& program, const std::filesystem::path& builtIn);
};

}  // namespace engine
