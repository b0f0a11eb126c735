#include "engine/Log.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  // Started again by a test to run one job in a process of its own (support/ChildProcess.h).
  if (const char* job = std::getenv("TIDEMERGE_TEST_CHILD")) {
    auto it = testsupport::ChildJobs().find(job);
    return it == testsupport::ChildJobs().end() ? 99 : it->second();
  }
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never touch the player's real data or settings: point both homes at a scratch folder.
  auto scratch = std::filesystem::temp_directory_path() / ("tidemerge-home-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  setenv("TIDEMERGE_DATA_DIR", (scratch / "data").c_str(), 1);
  setenv("XDG_DATA_HOME", (scratch / "share").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
  // Tests read the log through LogCapture; the console only shows errors.
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  int result = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  return result;
}
