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

std::filesystem::path Paths::AssetDirFor(std::string_view override, std::string_view environment,
                                         const std::filesystem::path& program, const std::filesystem::path& builtIn) {
  if (!override.empty()) return std::filesystem::path(override);
  if (!environment.empty()) return std::filesystem::path(environment);
  std::error_code ec;
  if (!program.empty()) {
    // An installed copy: <prefix>/bin/tidemerge with <prefix>/share/tidemerge/assets.
    std::filesystem::path installed = program.parent_path().parent_path() / "share" / kAppFolder / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return builtIn;
}

std::filesystem::path Paths::AssetDir(std::string_view override) {
  std::error_code ec;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) program.clear();
  return AssetDirFor(override, Env("TIDEMERGE_ASSET_DIR"), program, TIDEMERGE_ASSET_DIR);
}

}  // namespace engine
