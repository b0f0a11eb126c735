/*
 * Queues events and user properties from callers and stores them in batches on one writer thread.
 * Callers stamp the time and append to incoming_ under mutex_; WriterLoop swaps that list for
 * working_ and writes it in one transaction with the lock released, so a slow disk does not hold
 * callers up. The counters handed_ and stored_ tell Flush when its events have been dealt with.
 * Until open_ leaves Pending, events queue, dependency questions are kept, and Session and
 * Uploader block.
 */
#include "platform/LocalAnalytics.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "platform/MainThread.h"
#include "platform/MemoryAnalytics.h"
#include "platform/ServiceSlot.h"


namespace platform {
namespace {
// Past this many events waiting, the writer is woken at once rather than at its next round.
constexpr size_t kEagerWrite = 512;

// The slot is allocated once and never deleted here, so no static destructor takes it away while
// other code is shutting down.
ServiceSlot<AnalyticsService>& Slot() {
  static auto* slot = new ServiceSlot<AnalyticsService>([]() -> std::unique_ptr<AnalyticsService> {
    LocalAnalyticsOptions options = LocalAnalytics::OptionsFromSettings();
    // Events nobody will read or send need neither a writer thread nor a store.
    if (options.storeFile == EventStore::kInMemory && options.upload.collectorUrl.empty())
      return std::make_unique<MemoryAnalytics>();
    return std::make_unique<LocalAnalytics>(std::move(options));
  });
  return *slot;
}
}  // namespace

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: break;
  }
  return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Get() { return Slot().Get(); }
AnalyticsService* AnalyticsService::Started() { return Slot().IsSet() ? &Slot().Get() : nullptr; }
void AnalyticsService::Set(std::unique_ptr<AnalyticsService> service) { Slot().Set(std::move(service)); }

LocalAnalyticsOptions LocalAnalytics::OptionsFromSettings() {
  LocalAnalyticsOptions o;
  o.storeFile = engine::Paths::DataDir(engine::Engine::Options().dataDir) / EventStore::kFileName;
  o.diskSync = engine::Engine::Options().storeDiskSync;
  o.upload.collectorUrl = engine::Settings::GetString("analyticsCollectorUrl");
  // Events of a simulation's folder that no collector will be sent stay in memory.
  if (engine::Engine::Options().scratchData && o.upload.collectorUrl.empty()) o.storeFile = EventStore::kInMemory;
  // Zero or a negative setting leaves the timeout that UploadOptions starts with.
  int timeout = engine::Settings::GetInt("httpTimeoutSeconds");
  if (timeout > 0) o.upload.timeoutSeconds = timeout;
  return o;
}

LocalAnalytics::LocalAnalytics(LocalAnalyticsOptions options) : options_(std::move(options)) {
  incoming_.reserve(kEagerWrite * 2);
  working_.reserve(kEagerWrite * 2);
  // Started in the body, not the initialiser list, because the loop uses uploader_, which is
  // declared after writer_ and must be constructed first.
  writer_ = std::thread([this] { WriterLoop(); });
}

LocalAnalytics::~LocalAnalytics() {
  {
    // stop_ is set under the mutex so the writer cannot miss it between testing its wait condition
    // and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
  uploader_.reset();  // the writer, which made it and tells it of new events, has ended
}

bool LocalAnalytics::OpenStore() {
  std::string error;
  store_.SetDiskSync(options_.diskSync);
  if (!store_.Open(options_.storeFile, error)) {
    MainThread::Log(engine::LogLevel::Error,
                    fmt::format("analytics: cannot open the event store {}: {}", options_.storeFile.string(), error));
    return false;
  }
  if (!store_.Note().empty()) MainThread::Log(engine::LogLevel::Error, "analytics: " + store_.Note());
  // session_, level_ and uploader_ are filled in before WriterLoop changes open_ under the mutex;
  // that change is what lets other threads read session_ and uploader_.
  session_ = store_.StartSession();
  // The level kept in the store applies to events raised before this run sets one.
  if (auto level = store_.UserProperty("level")) level_ = ParseLevel(*level);
  if (!options_.upload.collectorUrl.empty()) uploader_ = std::make_unique<EventUploader>(options_.storeFile, options_.upload);
  return true;
}

void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  // Without a store the events could go nowhere; the caller keeps them. The answer waits for the open.
  std::lock_guard<std::mutex> lock(mutex_);
  // The test and the push share one lock with WriterLoop's swap of the list, so a question is
  // either answered there or sees the final state here; none is left behind.
  if (open_ == Open::Pending) {
    waitingForOpen_.push_back(std::move(done));
    return;
  }
  DependencyStatus status = open_ == Open::Done ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  MainThread::Post([done = std::move(done), status] {
    if (done) done(status);
  });
}

int64_t LocalAnalytics::Session() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [&] { return open_ != Open::Pending; });
  return session_;
}

const EventUploader* LocalAnalytics::Uploader() {
  std::unique_lock<std::mutex> lock(mutex_);
  written_.wait(lock, [&] { return open_ != Open::Pending; });
  return uploader_.get();
}

void LocalAnalytics::Hand(Pending&& p) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (open_ == Open::Failed) return;
  incoming_.push_back(std::move(p));
  ++handed_;
  // Equality, not >=, wakes the writer once as the list reaches 512 rather than on every later
  // event. If the writer is busy then, its wait condition finds the backlog when it returns.
  bool eager = incoming_.size() == kEagerWrite;
  lock.unlock();
  if (eager) wake_.notify_one();
}

void LocalAnalytics::LogEvent(std::string name) { LogEvent(std::move(name), {}); }

void LocalAnalytics::LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) {
  Pending p;
  p.event.timeMs = NowMs();
  p.event.name = std::move(name);
  p.event.parameters = std::move(parameters);
  Hand(std::move(p));
}

void LocalAnalytics::SetUserProperty(std::string name, std::string value) {
  Pending p;
  p.isProperty = true;
  p.event.timeMs = NowMs();
  p.event.name = std::move(name);
  p.propertyValue = std::move(value);
  Hand(std::move(p));
}

void LocalAnalytics::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The target is fixed at entry, so events handed over during the wait do not prolong it: with
  // handed_ at 5, reaching stored_ 5 is enough even if handed_ is 9 by then.
  const uint64_t target = handed_;
  wake_.notify_one();
  // The writer also wakes on its own at every round, so this cannot wait for ever.
  written_.wait(lock, [&] { return stored_ >= target || open_ == Open::Failed; });
}

void LocalAnalytics::WriterLoop() {
  const bool opened = OpenStore();
  std::vector<std::function<void(DependencyStatus)>> waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // From here Hand drops events if the open failed, and the ones queued meanwhile are cleared,
    // since no round will ever take them.
    open_ = opened ? Open::Done : Open::Failed;
    waiting.swap(waitingForOpen_);
    if (!opened) incoming_.clear();
  }
  written_.notify_all();
  const DependencyStatus status = opened ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
  for (auto& done : waiting)
    MainThread::Post([done = std::move(done), status] {
      if (done) done(status);
    });
  if (!opened) return;
  const auto interval = std::chrono::duration<double>(options_.writeIntervalSeconds);
  while (true) {
    uint64_t taking = 0;
    bool stopping = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // The condition is tested before sleeping, so anything handed over during the last write is
      // taken without a pause. Otherwise the writer sleeps until a notification or the end of the
      // interval, and an ordinary event waits at most about that long.
      wake_.wait_for(lock, interval, [&] { return stop_ || incoming_.size() >= kEagerWrite || stored_ < handed_; });
      working_.swap(incoming_);
      // Read under the same lock as the swap, so the count covers exactly the events taken so far.
      taking = handed_;
      stopping = stop_;
    }
    bool events = false;
    if (!working_.empty()) {
      bool ok = store_.Begin();
      for (Pending& p : working_) {
        if (!ok) break;
        if (p.isProperty) {
          // Applied in queue order: level 3, event A, level 4, event B in one batch stamps A with
          // 3 and B with 4.
          if (p.event.name == "level") level_ = ParseLevel(p.propertyValue);
          ok = store_.SetUserProperty(p.event.name, p.propertyValue, p.event.timeMs);
        } else {
          p.event.session = session_;
          p.event.level = level_;
          ok = store_.Insert(p.event);
          events = true;
        }
      }
      if (ok) ok = store_.Commit();
      if (!ok) {
        store_.Rollback();
        MainThread::Log(engine::LogLevel::Error,
                        fmt::format("analytics: {} events could not be stored: {}", working_.size(), store_.LastError()));
      }
      working_.clear();
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The count advances even when the batch was rolled back; otherwise Flush would wait for
      // ever on events that are already discarded.
      stored_ = taking;
    }
    written_.notify_all();
    if (events && uploader_) uploader_->Notify();
    // stop_ was read together with the last swap, so what was queued before it has been through
    // the store by now.
    if (stopping) return;
  }
}

}  // namespace platform
