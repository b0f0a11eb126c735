#pragma once
// The analytics event store: one SQLite file (analytics.sqlite3 in the data folder) holding every event
// not yet acknowledged by a collector, with its time, session and level, and the user properties.
// One connection is used by one thread at a time; the writer and the uploader each open their own
// (the file is in WAL mode, so they do not block each other for long).
// A damaged file is moved aside (never deleted) and a fresh store is made, so events keep coming.
#include "engine/Json.h"
#include "platform/AnalyticsService.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

struct StoredEvent {
  int64_t id = 0;      // given by the store, rising in the order events were raised
  int64_t timeMs = 0;  // wall clock, milliseconds since 1970 (UTC)
  int64_t session = 0;
  std::optional<int64_t> level;  // the user property "level" when the event was raised, if set
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

// Parameters as one JSON object; integers stay integers and doubles stay doubles.
engine::Json ParametersToJson(const std::vector<AnalyticsParameter>& parameters);
std::vector<AnalyticsParameter> ParametersFromJson(const engine::Json& object);

class EventStore {
 public:
  static constexpr const char* kFileName = "analytics.sqlite3";
  static constexpr const char* kInMemory = ":memory:";  // a store that lives as long as its connection

  EventStore() = default;
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Opens (creating when missing) the store file. False, with the reason in `error`, when no store
  // could be opened at all. A read-only open never creates, repairs or moves anything.
  bool Open(const std::filesystem::path& file, std::string& error, bool readOnly = false);
  // Off before Open for a store nobody keeps (a simulation in a new folder): commits do not wait for
  // the disk; they still survive the process being killed, only not the machine losing power.
  void SetDiskSync(bool sync) { diskSync_ = sync; }
  void Close();
  bool IsOpen() const { return db_ != nullptr; }
  const std::filesystem::path& File() const { return file_; }
  const std::string& LastError() const { return lastError_; }
  // What Open had to repair (a damaged file moved aside), for the caller to log; empty when nothing.
  const std::string& Note() const { return note_; }

  // The number of a new session, one more than the last one the store saw.
  int64_t StartSession();
  // Adds events in one transaction and gives each its id. False (and nothing added) on failure.
  bool Append(std::vector<StoredEvent>& events);
  // The same piece by piece, for a writer that mixes events and user properties in one transaction.
  bool Begin();
  bool Insert(StoredEvent& event);
  bool Commit();
  void Rollback();
  // The oldest `limit` events, oldest first.
  std::vector<StoredEvent> Oldest(int limit);
  // The newest `limit` events, oldest first.
  std::vector<StoredEvent> Latest(int limit);
  bool Delete(const std::vector<int64_t>& ids);
  int64_t Count();
  // Events by name, most frequent first (names in order on ties).
  std::vector<std::pair<std::string, int64_t>> CountsByName();

  bool SetUserProperty(const std::string& name, const std::string& value, int64_t timeMs);
  std::optional<std::string> UserProperty(const std::string& name);
  std::vector<std::pair<std::string, std::string>> UserProperties();

 private:
  bool Exec(const char* sql);
  std::vector<StoredEvent> Select(const char* sql, int limit);
  void Fail(const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::filesystem::path file_;
  std::string lastError_;
  std::string note_;
  bool diskSync_ = true;
};

int64_t NowMs();
// The "level" user property as the number events are stamped with; nullopt unless it is a whole number.
std::optional<int64_t> ParseLevel(const std::string& text);

}  // namespace platform
