#pragma once
// A fresh headless engine per test, and a way to read what was logged.
#include "engine/Engine.h"
#include "engine/Log.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetSink([this](const engine::LogRecord& r) { records.push_back(r); });
  }
  ~LogCapture() { engine::Log::SetSink(nullptr); }
  bool Contains(const std::string& text, engine::LogLevel level) const {
    for (auto& r : records)
      if (r.level == level && r.text.find(text) != std::string::npos) return true;
    return false;
  }
  bool Contains(const std::string& text) const {
    for (auto& r : records)
      if (r.text.find(text) != std::string::npos) return true;
    return false;
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (auto& r : records)
      if (r.text.find(text) != std::string::npos) ++n;
    return n;
  }
  std::vector<engine::LogRecord> records;
};

// A data folder of its own for each test, removed afterwards.
inline std::filesystem::path FreshDataDir() {
  static int counter = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("tidemerge-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir = FreshDataDir();
    engine::Engine::Init(Options());
  }
  void TearDown() override {
    engine::Engine::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  engine::EngineOptions Options() const {
    engine::EngineOptions o;
    o.headless = true;
    o.seeded = true;
    o.seed = 12345;
    o.dataDir = dataDir.string();
    return o;
  }
  // Ends the run and starts a new one on the same data folder, as a restart of the game does.
  void Restart() {
    engine::Engine::Shutdown();
    engine::Engine::Init(Options());
  }
  std::filesystem::path dataDir;
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  LogCapture log;
};

}  // namespace testsupport
