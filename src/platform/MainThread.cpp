#include "platform/MainThread.h"

#include "engine/Engine.h"

#include <mutex>
#include <vector>

namespace platform {
namespace {
class PostedWork final : public engine::EngineSystem {
 public:
  std::mutex mutex;
  std::vector<std::function<void()>> posted;

  void OnInputSampled() override { MainThread::RunPosted(); }
  void OnReset() override {
    std::lock_guard<std::mutex> lock(mutex);
    posted.clear();
  }
};

PostedWork& Work() {
  static PostedWork* w = [] {
    auto* made = new PostedWork();  // worker threads may post during exit
    engine::Engine::RegisterSystem(made);
    return made;
  }();
  return *w;
}
// Made and registered before main, on the main thread: made by the first worker that posts, it would
// join the frame's list of systems while the main thread walks that list.
const bool registeredAtStart = (Work(), true);
}  // namespace

void MainThread::Post(std::function<void()> work) {
  PostedWork& w = Work();
  std::lock_guard<std::mutex> lock(w.mutex);
  w.posted.push_back(std::move(work));
}

void MainThread::RunPosted() {
  PostedWork& w = Work();
  // Work may post more; that runs next time.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    batch.swap(w.posted);
  }
  for (auto& f : batch)
    if (f) f();
}

void MainThread::Log(engine::LogLevel level, std::string text) {
  Post([level, text = std::move(text)] { engine::Log::Write(level, text); });
}

}  // namespace platform
