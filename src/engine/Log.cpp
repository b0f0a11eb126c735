/*
 * Filters log records by level and passes them to stderr and an optional sink. The settings live
 * in one function-local state, created on first use, so logging also works during static
 * initialisation.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
  LogLevel minimum = LogLevel::Info;
  LogLevel console = LogLevel::Info;
  bool consoleEnabled = true;
  Log::Sink sink;
  bool inSink = false;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (level < s.minimum) return;
  // The console level applies on top of the minimum, so lowering it alone reveals nothing below
  // the minimum.
  if (s.consoleEnabled && level >= s.console) {
    // A string_view need not end in NUL, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(text.size()), text.data());
  }
  // A sink that logs would recurse forever; drop nested records instead.
  if (s.sink && !s.inSink) {
    s.inSink = true;
    s.sink(LogRecord{level, std::string(text)});
    s.inSink = false;
  }
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }
void Log::SetConsoleLevel(LogLevel level) { State().console = level; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

}  // namespace engine
