// settings.json: any file leaves every built-in member readable with its own kind, and a service
// address that is not https is never taken.
#include "FuzzSupport.h"
#include "engine/Settings.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
// Each input is written to one scratch file and loaded as the settings, then the keys of
// Defaults() are read back. The path is set once at start-up, before the first input.
std::filesystem::path file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  // The process id keeps fuzzers running in parallel from overwriting each other's file.
  file = std::filesystem::temp_directory_path() / ("tidemerge-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    // The inner scope closes the stream, flushing the bytes to disk before LoadFrom reads them.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  engine::Settings::LoadFrom(file);
  const engine::Json& defaults = engine::Settings::Defaults();
  for (auto it = defaults.begin(); it != defaults.end(); ++it) {
    const std::string& key = it.key();
    // The default's kind picks the getter, whatever kind the input gave that key.
    if (it->is_string()) {
      std::string v = engine::Settings::GetString(key);
      // Empty values pass, as do the built-in default and plain http to this machine.
      if (key.size() > 3 && key.compare(key.size() - 3, 3, "Url") == 0 && !v.empty())
        fuzz::Require(v.rfind("https://", 0) == 0 || v == it->get<std::string>() || v.rfind("http://127.", 0) == 0 ||
                          v.rfind("http://localhost", 0) == 0,
                      "a service address that is not https was taken");
    } else if (it->is_boolean()) {
      (void)engine::Settings::GetBool(key);
    } else {
      (void)engine::Settings::GetInt(key);
    }
  }
  return 0;
}
