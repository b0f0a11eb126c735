#pragma once
// Settings of the installation: service addresses, ad unit identifiers and keys. Built-in defaults,
// overridden member by member by settings.json in the config folder (Paths::SettingsFile()).
// A bad file or member is logged, naming the file and member, and the default is kept. Values are never
// logged: some are secrets.
#include "engine/Json.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  // Reads Paths::SettingsFile(); the first Get does this on its own.
  static void Load();
  // Reads another file, over fresh defaults (tests, tools). A missing file leaves the defaults.
  static void LoadFrom(const std::filesystem::path& file);
  // Back to the defaults; the next Get reads the settings file again.
  static void Reset();

  // A member of another type, or an unknown key, gives "" / false / 0 and a warning once per key.
  static std::string GetString(std::string_view key);
  static bool GetBool(std::string_view key);
  static int GetInt(std::string_view key);
  static bool Has(std::string_view key);

  // The built-in values, in the order a settings file would list them.
  static const Json& Defaults();
  // The file last read; empty when none has been read.
  static const std::filesystem::path& LoadedFile();
};

}  // namespace engine
