// The headless program's window: it has no display back end, so it hands the whole run, with the
// same command line, to the windowed program installed beside it.
#include "app/App.h"
#include "app/Windowed.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace app {

int RunWindowed(const engine::EngineOptions& /*options*/, FrameHook /*hook*/, WindowRequest /*request*/) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::filesystem::path program = (ec ? std::filesystem::path() : self.parent_path()) / kWindowProgram;
  const std::string path = program.string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : CommandLine()) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  execv(path.c_str(), argv.data());
  std::fprintf(stderr, "tidemerge: cannot start the windowed game %s (%s); run with --headless\n", path.c_str(),
               std::strerror(errno));
  return 2;
}

bool ShowErrorBox(const std::string& /*title*/, const std::string& /*text*/) { return false; }

}  // namespace app
