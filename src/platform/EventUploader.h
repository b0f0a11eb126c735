#pragma once
// Sends the event store to a collector in batches, on a thread of its own, and deletes only the events
// the collector acknowledged. A collector that is down, slow or answers something else keeps every
// event in the store; the uploader waits longer after each failure (doubling up to a limit) and tries
// again, oldest events first.
//
// Wire form: POST <collector> with Content-Type application/json
//   {"app": "tidemerge", "events": [{"id", "name", "timeMs", "session", "level", "parameters"}, ...],
//    "userProperties": {"level": "2", ...}}
// The collector answers 2xx with {"acknowledged": [id, ...]}; any other answer acknowledges nothing.
#include "platform/EventStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct UploadOptions {
  std::string collectorUrl;
  int batchSize = 100;
  double gatherSeconds = 2;        // how long a short batch waits for more events before it goes
  double firstBackoffSeconds = 1;  // the wait after the first failure, doubled after each further one
  double maxBackoffSeconds = 300;
  int timeoutSeconds = 10;
};

// The request body for a batch; what the collector acknowledges, read from its answer (empty for
// anything that is not an acknowledgement).
std::string UploadBody(const std::vector<StoredEvent>& batch, const std::vector<std::pair<std::string, std::string>>& userProperties);
std::vector<int64_t> AcknowledgedIds(const std::string& answer);

class EventUploader {
 public:
  EventUploader(std::filesystem::path storeFile, UploadOptions options);
  // Stops the thread. A request on its way is left to end on its own (it deletes nothing after the stop).
  ~EventUploader();
  EventUploader(const EventUploader&) = delete;
  EventUploader& operator=(const EventUploader&) = delete;

  // New events are in the store.
  void Notify();

  struct Stats {
    int batchesSent = 0;
    int batchesFailed = 0;
    int64_t eventsAcknowledged = 0;
    std::string lastError;
  };
  Stats GetStats() const;

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
