#pragma once
// Work handed to the main thread: services answer their callers from here, at the start of a later
// frame, whatever thread the answer was ready on. Pending work is dropped when the engine resets.
#include "engine/Log.h"

#include <functional>
#include <string>

namespace platform {

class MainThread {
 public:
  // Thread-safe; `work` runs on the main thread at the start of the next frame.
  static void Post(std::function<void()> work);
  // Runs what was posted so far (the engine does this every frame; tools may call it).
  static void RunPosted();
  // A log line from a worker thread, written on the main thread (the log is not thread-safe).
  static void Log(engine::LogLevel level, std::string text);
};

}  // namespace platform
