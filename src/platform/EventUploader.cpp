/*
 * Drains the event store to a collector from one detached background thread. The constructor
 * starts that thread on Shared::Run, which waits for news, posts the oldest events and deletes the
 * ids the answer names before it reads the next batch. The thread and the EventUploader meet only
 * in Shared: its mutex guards the stop and news flags and the stats, and its condition variable
 * carries both Notify and the stop. The path and the options are set before the thread starts and
 * only read afterwards, so they need no lock.
 */
#include "platform/EventUploader.h"

#include "platform/HttpClient.h"
#include "platform/MainThread.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace platform {

std::string UploadBody(const std::vector<StoredEvent>& batch,
                       const std::vector<std::pair<std::string, std::string>>& userProperties) {
  engine::Json events = engine::Json::array();
  for (const StoredEvent& e : batch) {
    engine::Json j = {{"id", e.id}, {"name", e.name}, {"timeMs", e.timeMs}, {"session", e.session},
                      {"parameters", ParametersToJson(e.parameters)}};
    // Written as null when there is no level, so the key is present in each event.
    j["level"] = e.level ? engine::Json(*e.level) : engine::Json(nullptr);
    events.push_back(std::move(j));
  }
  engine::Json properties = engine::Json::object();
  for (const auto& [name, value] : userProperties) properties[name] = value;
  return engine::Json{{"app", "tidemerge"}, {"events", std::move(events)}, {"userProperties", std::move(properties)}}.dump();
}

std::vector<int64_t> AcknowledgedIds(const std::string& answer) {
  std::vector<int64_t> ids;
  // With exceptions off, text that is not JSON gives a discarded value, which fails the object
  // test and ends as an empty list. An answer of {"acknowledged": [7, "8", 9.5]} yields only 7.
  engine::Json j = engine::Json::parse(answer, nullptr, false);
  if (!j.is_object()) return ids;
  auto it = j.find("acknowledged");
  if (it == j.end() || !it->is_array()) return ids;
  for (const engine::Json& id : *it)
    if (id.is_number_integer()) ids.push_back(id.get<int64_t>());
  return ids;
}

struct EventUploader::Shared {
  std::filesystem::path storeFile;
  UploadOptions options;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
  bool news = true;  // the store may hold events from an earlier run
  Stats stats;

  using Clock = std::chrono::steady_clock;

  // Waits `seconds` or until a stop; true when stopped.
  bool Sleep(double seconds) {
    auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::unique_lock<std::mutex> lock(mutex);
    // Notify wakes this wait too, but the predicate looks only at the stop, so new events shorten
    // neither the gathering nor a backoff.
    wake.wait_until(lock, until, [&] { return stop; });
    return stop;
  }

  void Run() {
    EventStore store;
    std::string error;
    if (!store.Open(storeFile, error)) {
      MainThread::Log(engine::LogLevel::Error, "analytics: the uploader cannot open the event store: " + error);
      return;
    }
    double backoff = 0;
    while (true) {
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [&] { return stop || news; });
        if (stop) return;
        // Cleared before the store is read: a Notify during the uploads below sets it again and
        // brings another round. Clearing it after them would lose that signal.
        news = false;
      }
      // Gather a while, so that a trickle of events goes as one batch.
      if (store.Count() < options.batchSize &&
          Sleep(options.gatherSeconds))
        return;
      while (true) {
        std::vector<StoredEvent> batch = store.Oldest(options.batchSize);
        if (batch.empty()) break;
        // No lock is held during the request, so Notify, GetStats and the destructor do not wait
        // for the network.
        HttpResponse r = HttpClient::PostNow(options.collectorUrl, UploadBody(batch, store.UserProperties()),
                                             "application/json", options.timeoutSeconds);
        std::vector<int64_t> acked = r.ok ? AcknowledgedIds(r.body) : std::vector<int64_t>{};
        // Only ids of this batch count: an answer cannot delete what it was not sent.
        std::unordered_set<int64_t> sent;
        for (const StoredEvent& e : batch) sent.insert(e.id);
        // With 1, 2 and 3 sent and [2, 3, 9] answered, 2 and 3 remain and are deleted. Event 1
        // stays the oldest and leads the next batch, which follows without a backoff.
        std::erase_if(acked, [&](int64_t id) { return !sent.contains(id); });
        {
          std::lock_guard<std::mutex> lock(mutex);
          if (stop) return;
        }
        if (acked.empty()) {
          std::string why = !r.ok ? r.error : "the collector acknowledged nothing";
          // With the default options the waits run 1, 2, 4 and so on to 256, then stay at 300. Any
          // accepted id sets the wait back to 0.
          backoff = backoff == 0 ? options.firstBackoffSeconds : std::min(backoff * 2, options.maxBackoffSeconds);
          {
            std::lock_guard<std::mutex> lock(mutex);
            ++stats.batchesFailed;
            stats.lastError = why;
          }
          MainThread::Log(engine::LogLevel::Warning,
                          fmt::format("analytics: upload of {} events failed ({}); {} kept, next try in {:.0f} s",
                                      batch.size(), why, store.Count(), backoff));
          if (Sleep(backoff)) return;
          continue;
        }
        backoff = 0;
        if (!store.Delete(acked)) MainThread::Log(engine::LogLevel::Error, "analytics: " + store.LastError());
        std::lock_guard<std::mutex> lock(mutex);
        ++stats.batchesSent;
        stats.eventsAcknowledged += static_cast<int64_t>(acked.size());
      }
    }
  }
};

EventUploader::EventUploader(std::filesystem::path storeFile, UploadOptions options) : shared_(std::make_shared<Shared>()) {
  shared_->storeFile = std::move(storeFile);
  shared_->options = std::move(options);
  // The thread holds its own shared_ptr, so Shared outlives the EventUploader while a request is
  // still running.
  std::thread([s = shared_] { s->Run(); }).detach();
}

EventUploader::~EventUploader() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  // Set under the mutex, so it cannot fall between the thread's check of the predicate and its
  // sleep, where the wake-up would be lost. There is no join, so destruction does not wait for the
  // thread.
  shared_->stop = true;
  shared_->wake.notify_all();
}

void EventUploader::Notify() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  shared_->news = true;
  shared_->wake.notify_all();
}

EventUploader::Stats EventUploader::GetStats() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->stats;
}

}  // namespace platform
