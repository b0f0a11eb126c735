#pragma once
// The desktop analytics service. Events and user properties go, with the time, the session and the
// level (the user property "level" when the event was raised), into the event store in the data folder.
// The frame only hands them over: a writer thread opens the store and stores them (the session and
// level are stamped there, in the order events and properties were handed over), and when the setting
// "analyticsCollectorUrl" is set an EventUploader sends them on and deletes what was acknowledged.
#include "platform/AnalyticsService.h"
#include "platform/EventStore.h"
#include "platform/EventUploader.h"

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace platform {

struct LocalAnalyticsOptions {
  std::filesystem::path storeFile;
  UploadOptions upload;  // no collector address: nothing leaves the machine
  // The writer stores what came at least this often (and at once when much has come).
  double writeIntervalSeconds = 0.1;
  bool diskSync = true;  // see EventStore::SetDiskSync
};

class LocalAnalytics final : public AnalyticsService {
 public:
  // From settings.json and the data folder.
  static LocalAnalyticsOptions OptionsFromSettings();

  explicit LocalAnalytics(LocalAnalyticsOptions options);
  // Stores what is still waiting, then stops the writer.
  ~LocalAnalytics() override;

  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void LogEvent(std::string name) override;
  void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) override;
  void SetUserProperty(std::string name, std::string value) override;

  // Blocks until everything handed over so far is in the store (tools, tests, shutdown).
  void Flush() override;
  // This run's session number (0 when the store could not be opened); waits for the writer's open.
  int64_t Session();
  const std::filesystem::path& StoreFile() const { return options_.storeFile; }
  // The uploader, when a collector is set (and the store opened); waits for the writer's open.
  const EventUploader* Uploader();

 private:
  struct Pending {
    StoredEvent event;
    bool isProperty = false;  // a user property: its name in event.name, its value in propertyValue
    std::string propertyValue;
  };
  void WriterLoop();
  // Opens the store on the writer; false when there is none.
  bool OpenStore();
  void Hand(Pending&& p);

  LocalAnalyticsOptions options_;
  EventStore store_;  // the writer's
  int64_t session_ = 0;
  std::optional<int64_t> level_;  // the writer's: the "level" property as the events reach it
  enum class Open { Pending, Done, Failed } open_ = Open::Pending;  // under mutex_
  std::vector<std::function<void(DependencyStatus)>> waitingForOpen_;  // under mutex_

  std::mutex mutex_;
  std::condition_variable wake_, written_;
  std::vector<Pending> incoming_;
  std::vector<Pending> working_;  // writer only; swapped with incoming_, so neither allocates once grown
  uint64_t handed_ = 0, stored_ = 0;
  bool stop_ = false;
  std::thread writer_;
  std::unique_ptr<EventUploader> uploader_;  // made by the writer once the store is open
};

}  // namespace platform
