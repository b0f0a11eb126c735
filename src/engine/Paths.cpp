#include "engine/Paths.h"

#include "engine/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kAppFolder = "tidemerge";

// Empty when the variable is unset or empty.
std::string_view Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string_view(v) : std::string_view();
}

std::filesystem::path Home() {
  std::string_view home = Env("HOME");
  if (!home.empty()) return std::filesystem::path(home);
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0]) return pw->pw_dir;
  // No home at all (a bare service account): keep files next to the working folder rather than fail.
  return std::filesystem::current_path();
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are invalid and ignored),
// else the home-relative default.
std::filesystem::path XdgBase(const char* variable, const char* homeRelativeDefault) {
  std::string_view v = Env(variable);
  if (!v.empty()) {
    std::filesystem::path p(v);
    if (p.is_absolute()) return p;
    Log::Warningf("{} is not an absolute path; using ~/{}", variable, homeRelativeDefault);
  }
  return Home() / homeRelativeDefault;
}

std::filesystem::path Ensure(std::filesystem::path dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) Log::Errorf("cannot create folder {}: {}", dir.string(), ec.message());
  return dir;
}

}  // namespace

std::filesystem::path Paths::DataDir(std::string_view override) {
  if (!override.empty()) return Ensure(std::filesystem::path(override));
  if (std::string_view env = Env("TIDEMERGE_DATA_DIR"); !env.empty()) return Ensure(std::filesystem::path(env));
  return Ensure(XdgBase("XDG_DATA_HOME", ".local/share") / kAppFolder);
}

std::filesystem::path Paths::ConfigDir() { return Ensure(XdgBase("XDG_CONFIG_HOME", ".config") / kAppFolder); }

std::filesystem::path Paths::SettingsFile() { return ConfigDir() / "settings.json"; }

}  // namespace engine
