#pragma once
// A fresh headless engine per test, and a way to read what was logged.
#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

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

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineOptions o;
    o.headless = true;
    o.seeded = true;
    o.seed = 12345;
    engine::Engine::Init(o);
  }
  void TearDown() override { engine::Engine::Shutdown(); }
  static void Frames(int n) { engine::Engine::RunFrames(n); }
  LogCapture log;
};

}  // namespace testsupport
