/*
 * Stores analytics events, user properties and a session counter in one SQLite file. Open must
 * succeed before the other calls do anything useful; without a connection they return false, zero
 * or nothing. Append writes a batch in one transaction, Oldest reads events back in id order, and
 * Delete removes them by those ids. The calls share one connection, one cached insert statement
 * and one last error text, and Close releases the first two.
 */
#include "platform/EventStore.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <system_error>

namespace platform {
namespace {

// Safe to repeat on each writable open thanks to IF NOT EXISTS. AUTOINCREMENT never hands out an
// id twice, so an id kept for a later Delete cannot hit a newer event, and id order is insertion
// order. The level may be NULL.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY AUTOINCREMENT, time_ms INTEGER NOT NULL,"
    " session INTEGER NOT NULL, level INTEGER, name TEXT NOT NULL, parameters TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS user_properties (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL,"
    " time_ms INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

// A prepared statement, finalised however the call ends.
class Statement {
 public:
  // If preparing fails, st_ stays null, which sqlite3_finalize accepts; callers look at ok()
  // before they trust a result.
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(st_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  bool ok() const { return ok_; }
  sqlite3_stmt* get() const { return st_; }
  // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go before Step runs. Bound
  // parameters count from 1, the columns below from 0.
  void Text(int i, const std::string& s) { sqlite3_bind_text(st_, i, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT); }
  void Int(int i, int64_t v) { sqlite3_bind_int64(st_, i, v); }
  int Step() { return sqlite3_step(st_); }
  // sqlite3_reset alone keeps the old bindings, so they are cleared as well.
  void Reset() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  std::string ColumnText(int i) const {
    // SQLite gives a null pointer for a NULL column, and a std::string must not be built from one.
    const unsigned char* t = sqlite3_column_text(st_, i);
    return t ? reinterpret_cast<const char*>(t) : "";
  }
  int64_t ColumnInt(int i) const { return sqlite3_column_int64(st_, i); }
  bool ColumnNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

 private:
  sqlite3_stmt* st_ = nullptr;
  bool ok_ = false;
};

bool IsDamage(int code) {
  // Extended result codes keep the primary code in their low byte: 267 & 0xff is 11, which is
  // SQLITE_CORRUPT.
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::string Stamp() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The whole text must be a number that fits: "12" gives 12, while "12a", " 12", "+5", an empty
// text and an overflowing number give nothing.
std::optional<int64_t> ParseLevel(const std::string& text) {
  int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Parameters become members by name, so with a repeated name the last value stays.
engine::Json ParametersToJson(const std::vector<AnalyticsParameter>& parameters) {
  engine::Json o = engine::Json::object();
  for (const AnalyticsParameter& p : parameters)
    std::visit([&](const auto& v) { o[p.name] = v; }, p.value);
  return o;
}

// The reverse of ParametersToJson. Members of other kinds, such as booleans, nulls and nested
// values, are skipped, and anything but an object gives an empty list.
std::vector<AnalyticsParameter> ParametersFromJson(const engine::Json& object) {
  std::vector<AnalyticsParameter> out;
  if (!object.is_object()) return out;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const engine::Json& v = it.value();
    // Integers are tested before numbers in general, because is_number is true for them too and
    // they would come back as doubles.
    if (v.is_string()) out.push_back({it.key(), v.get<std::string>()});
    else if (v.is_number_integer()) out.push_back({it.key(), v.get<int64_t>()});
    else if (v.is_number()) out.push_back({it.key(), v.get<double>()});
  }
  return out;
}

EventStore::~EventStore() { Close(); }

void EventStore::Close() {
  // The cached statement goes first: sqlite3_close refuses to close a connection that still has
  // statements. With both pointers cleared, a second Close does nothing.
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

// Call it right after the failing step, since the next SQLite call on the connection can replace
// the message.
void EventStore::Fail(const char* what) {
  lastError_ = std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no store");
}

// Success leaves lastError_ alone, so a rollback that works keeps the error that led to it. The
// message is allocated by SQLite and has to be freed with sqlite3_free.
bool EventStore::Exec(const char* sql) {
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    lastError_ = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return false;
  }
  return true;
}

bool EventStore::Open(const std::filesystem::path& file, std::string& error, bool readOnly) {
  Close();
  file_ = file;
  std::error_code ec;
  if (readOnly && !std::filesystem::exists(file, ec)) {
    error = "no event store at " + file.string();
    return false;
  }
  if (!readOnly && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The second round is reached only after a damaged file was moved aside; other failures leave
  // the loop in the first.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Read-only here means: never create, change the layout of or move the file (the analytics tool).
    int flags = readOnly ? SQLITE_OPEN_READWRITE : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc == SQLITE_OK) {
      // Another connection holding the lock is waited for, up to 2000 ms, before a statement fails
      // as busy.
      sqlite3_busy_timeout(db_, 2000);
      // SQLite reads the file lazily, so opening a file that is no database can succeed and the
      // first statement reveals it. The read-only probe also fails when there is no events table.
      rc = readOnly ? sqlite3_exec(db_, "SELECT count(*) FROM events", nullptr, nullptr, nullptr)
                    : sqlite3_exec(db_, diskSync_ ? "PRAGMA synchronous=NORMAL; PRAGMA journal_mode=WAL;"
                                                  : "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;",
                                   nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK && !readOnly) rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
      if (rc == SQLITE_OK) return true;
    }
    // The text is copied before Close, because it belongs to the connection. A failed open can
    // leave a connection too, which that Close releases.
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    bool damaged = IsDamage(rc) || (db_ && IsDamage(sqlite3_extended_errcode(db_)));
    Close();
    if (!damaged || readOnly || attempt > 0) break;
    // Kept for a look later; a fresh store takes the new events.
    std::filesystem::path aside = file;
    aside += ".damaged-" + Stamp();
    std::filesystem::rename(file, aside, ec);
    if (ec) break;
    note_ = "the event store " + file.string() + " was damaged (" + error + "); moved it to " + aside.string() +
            " and started a fresh one";
  }
  return false;
}

// The first call inserts 1 and later ones count up: 1, 2, 3. The result 0 is never a session
// number; it means the store is closed or a statement failed.
int64_t EventStore::StartSession() {
  if (!db_) return 0;
  if (!Exec("INSERT INTO meta (key, value) VALUES ('session', 1)"
            " ON CONFLICT(key) DO UPDATE SET value = value + 1"))
    return 0;
  Statement st(db_, "SELECT value FROM meta WHERE key = 'session'");
  return st.ok() && st.Step() == SQLITE_ROW ? st.ColumnInt(0) : 0;
}

// IMMEDIATE takes the write lock at the start, so a conflict with another writer shows here and
// not halfway through a batch.
bool EventStore::Begin() { return db_ && Exec("BEGIN IMMEDIATE"); }

bool EventStore::Commit() {
  if (Exec("COMMIT")) return true;
  // A commit that fails, for instance as busy, can leave the transaction open, and the next BEGIN
  // would then fail.
  Rollback();
  return false;
}

void EventStore::Rollback() {
  // Autocommit is off only inside a transaction. SQLite ends some failed transactions by itself,
  // and a ROLLBACK after that would fail and overwrite the first error.
  if (db_ && !sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
}

bool EventStore::Insert(StoredEvent& e) {
  if (!db_) return false;
  // Prepared at the first insert and reused until Close.
  if (!insert_ && sqlite3_prepare_v2(db_, "INSERT INTO events (time_ms, session, level, name, parameters) VALUES (?, ?, ?, ?, ?)",
                                     -1, &insert_, nullptr) != SQLITE_OK) {
    Fail("prepare");
    return false;
  }
  sqlite3_bind_int64(insert_, 1, e.timeMs);
  sqlite3_bind_int64(insert_, 2, e.session);
  // An unbound parameter is stored as NULL. This relies on the bindings being cleared after each
  // insert; otherwise an event without a level would take the previous one's.
  if (e.level) sqlite3_bind_int64(insert_, 3, *e.level);
  // SQLITE_STATIC makes no copy: the name and the parameter text below must stay unchanged until
  // the step is done, and the clearing at the end drops the pointers to them.
  sqlite3_bind_text(insert_, 4, e.name.c_str(), static_cast<int>(e.name.size()), SQLITE_STATIC);
  std::string parameters = e.parameters.empty() ? std::string("{}") : ParametersToJson(e.parameters).dump();
  sqlite3_bind_text(insert_, 5, parameters.c_str(), static_cast<int>(parameters.size()), SQLITE_STATIC);
  bool ok = sqlite3_step(insert_) == SQLITE_DONE;
  if (ok) e.id = sqlite3_last_insert_rowid(db_);
  else Fail("insert");
  sqlite3_reset(insert_);
  sqlite3_clear_bindings(insert_);
  return ok;
}

// All or nothing: the first insert that fails rolls back the whole batch. An empty batch only
// tells whether the store is open.
bool EventStore::Append(std::vector<StoredEvent>& events) {
  if (events.empty()) return db_ != nullptr;
  if (!Begin()) return false;
  for (StoredEvent& e : events)
    if (!Insert(e)) {
      Rollback();
      return false;
    }
  return Commit();
}

// The query must take the limit as its first parameter and return id, time, session, level, name
// and parameters in that order. An empty result can also mean a failed query.
std::vector<StoredEvent> EventStore::Select(const char* sql, int limit) {
  std::vector<StoredEvent> out;
  if (!db_) return out;
  Statement st(db_, sql);
  if (!st.ok()) {
    Fail("select");
    return out;
  }
  st.Int(1, limit);
  while (st.Step() == SQLITE_ROW) {
    StoredEvent e;
    e.id = st.ColumnInt(0);
    e.timeMs = st.ColumnInt(1);
    e.session = st.ColumnInt(2);
    if (!st.ColumnNull(3)) e.level = st.ColumnInt(3);
    e.name = st.ColumnText(4);
    // A parameter text that does not parse is shown as no parameters rather than lost with its event.
    e.parameters = ParametersFromJson(engine::Json::parse(st.ColumnText(5), nullptr, false));
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<StoredEvent> EventStore::Oldest(int limit) {
  return Select("SELECT id, time_ms, session, level, name, parameters FROM events ORDER BY id LIMIT ?", limit);
}

std::vector<StoredEvent> EventStore::Latest(int limit) {
  // The inner query takes the newest rows and the outer one puts them back in ascending order:
  // from ids 1 to 5 with limit 2 it picks 5 and 4 and returns 4, 5.
  return Select(
      "SELECT * FROM (SELECT id, time_ms, session, level, name, parameters FROM events ORDER BY id DESC LIMIT ?)"
      " ORDER BY id",
      limit);
}

// The ids go together or not at all. An id with no row is no error, since a DELETE that matches
// nothing still ends with SQLITE_DONE.
bool EventStore::Delete(const std::vector<int64_t>& ids) {
  if (!db_) return false;
  if (ids.empty()) return true;
  if (!Exec("BEGIN IMMEDIATE")) return false;
  {
    // The block ends the statement's life before Commit runs.
    Statement st(db_, "DELETE FROM events WHERE id = ?");
    for (int64_t id : ids) {
      st.Int(1, id);
      if (!st.ok() || st.Step() != SQLITE_DONE) {
        // The error is noted first, then the statement is reset so that it is no longer pending
        // when the transaction is rolled back.
        Fail("delete");
        st.Reset();
        Rollback();
        return false;
      }
      st.Reset();
    }
  }
  return Commit();
}

int64_t EventStore::Count() {
  if (!db_) return 0;
  Statement st(db_, "SELECT count(*) FROM events");
  return st.ok() && st.Step() == SQLITE_ROW ? st.ColumnInt(0) : 0;
}

std::vector<std::pair<std::string, int64_t>> EventStore::CountsByName() {
  std::vector<std::pair<std::string, int64_t>> out;
  if (!db_) return out;
  // The most frequent names come first and ties go by name: counts b 3, a 3, c 5 come out as c, a,
  // b.
  Statement st(db_, "SELECT name, count(*) AS n FROM events GROUP BY name ORDER BY n DESC, name");
  while (st.ok() && st.Step() == SQLITE_ROW) out.emplace_back(st.ColumnText(0), st.ColumnInt(1));
  return out;
}

// Each name has one row; setting it again replaces both value and time.
bool EventStore::SetUserProperty(const std::string& name, const std::string& value, int64_t timeMs) {
  if (!db_) return false;
  Statement st(db_,
               "INSERT INTO user_properties (name, value, time_ms) VALUES (?, ?, ?)"
               " ON CONFLICT(name) DO UPDATE SET value = excluded.value, time_ms = excluded.time_ms");
  st.Text(1, name);
  st.Text(2, value);
  st.Int(3, timeMs);
  if (!st.ok() || st.Step() != SQLITE_DONE) {
    Fail("user property");
    return false;
  }
  return true;
}

// Nothing is returned for an unknown name or a failed query, while a stored empty value comes back
// as an empty text.
std::optional<std::string> EventStore::UserProperty(const std::string& name) {
  if (!db_) return std::nullopt;
  Statement st(db_, "SELECT value FROM user_properties WHERE name = ?");
  st.Text(1, name);
  if (st.ok() && st.Step() == SQLITE_ROW) return st.ColumnText(0);
  return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> EventStore::UserProperties() {
  std::vector<std::pair<std::string, std::string>> out;
  if (!db_) return out;
  Statement st(db_, "SELECT name, value FROM user_properties ORDER BY name");
  while (st.ok() && st.Step() == SQLITE_ROW) out.emplace_back(st.ColumnText(0), st.ColumnText(1));
  return out;
}

}  // namespace platform
