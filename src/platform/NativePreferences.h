#pragma once
// The desktop stand-in for the Android application preferences, where the consent service keeps its
// IAB values ("IABTCF_AddtlConsent", ...) and the app's Java preference class reads them. A small JSON
// file in the data folder (native_prefs.json), rewritten whole through a temporary file on each change,
// so an interrupted write leaves the previous file. A damaged file is kept aside and reads as empty.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class NativePreferences {
 public:
  static constexpr const char* kFileName = "native_prefs.json";

  static std::optional<std::string> GetString(std::string_view key);
  static std::optional<int> GetInt(std::string_view key);
  static bool SetString(std::string_view key, std::string_view value);
  static bool SetInt(std::string_view key, int value);
  static bool Remove(const std::vector<std::string>& keys);
  static std::vector<std::string> Keys();
  // The file in use (in the engine's data folder).
  static std::filesystem::path File();
};

}  // namespace platform
