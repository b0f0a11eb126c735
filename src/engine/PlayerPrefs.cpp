#include "engine/PlayerPrefs.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <fmt/format.h>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

constexpr const char* kMemory = ":memory:";

// One row per key; `type` is a PrefType, `value` an INTEGER, REAL (NULL for NaN) or TEXT.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

struct Store {
  sqlite3* db = nullptr;
  bool diskSync = true;
  std::filesystem::path file;
  StoreAccess access = StoreAccess::Closed;
  std::string problem;  // why it is not open for writing on disk
  // Prepared at open: every run reads and writes.
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  // Prepared on first use (Lazy): most runs never delete, list or checkpoint.
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  sqlite3_stmt* keys = nullptr;
  sqlite3_stmt* checkpoint = nullptr;
};

Store& St() {
  static Store s;
  return s;
}

// Binds text without copying; the view must outlive the step, which every caller guarantees.
// An empty view may carry a null pointer, which SQLite would take as NULL.
void BindText(sqlite3_stmt* st, int index, std::string_view text) {
  sqlite3_bind_text(st, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Resets a cached statement when the call using it ends, however it ends.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* st) : st_(st) {}
  ~StatementUse() {
    if (!st_) return;
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* st_;
};

// The statement in `slot`, prepared on its first use; nullptr (after logging why) when it cannot be.
sqlite3_stmt* Lazy(Store& s, sqlite3_stmt*& slot, const char* sql) {
  if (slot || !s.db) return slot;
  if (sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK) {
    Log::Errorf("prefs: cannot prepare \"{}\" on {}: {}", sql, s.file.string(), sqlite3_errmsg(s.db));
    slot = nullptr;
  }
  return slot;
}

void FinalizeAll(Store& s) {
  for (sqlite3_stmt** st : {&s.get, &s.set, &s.remove, &s.removeAll, &s.keys, &s.checkpoint}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
}

void CloseStore(Store& s) {
  FinalizeAll(s);
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
  s.file.clear();
  s.access = StoreAccess::Closed;
  s.problem.clear();
}

bool IsDamage(int code) {
  code &= 0xff;
  return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

enum class OpenResult { Ok, Damaged, Failed };

// Without disk sync a commit still survives the process being killed (the system holds the written
// pages), only not the machine losing power; closing leaves the journal for the next open to fold in.
bool ApplySync(Store& s) {
  int ignored = 0;
  sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, s.diskSync ? 0 : 1, &ignored);
  const char* sql = s.diskSync ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=OFF";
  return sqlite3_exec(s.db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens `file` into `s`, checks it and prepares the statements. On failure `s` is left closed and
// `error` says why.
// `name` is a file name, or a "file:" address when `uri`. Read-only opens change nothing in the file.
OpenResult TryOpen(Store& s, const std::string& file, std::string& error, bool readOnly = false,
                   const std::string& uri = {}) {
  // A file that is not there yet, or empty, has nothing to check. (An empty file beside a journal may
  // hold everything in that journal: it is checked.)
  std::error_code sizeError;
  const bool fresh = file == kMemory || std::filesystem::file_size(file, sizeError) == 0 || sizeError;
  std::error_code walError;
  const bool brandNew = fresh && (file == kMemory || !std::filesystem::exists(file + "-wal", walError));
  sqlite3* db = nullptr;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (!uri.empty()) flags |= SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(uri.empty() ? file.c_str() : uri.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return OpenResult::Failed;
  }
  // SQLite opens a file it may not write read-only without a word; the caller decides what that means.
  if (!readOnly && file != kMemory && sqlite3_db_readonly(db, "main") == 1) {
    error = "the file cannot be written";
    sqlite3_close(db);
    return OpenResult::Failed;
  }
  s.db = db;
  s.file = file;
  // Another process (the prefs tool while the game runs) may hold the lock for a moment.
  sqlite3_busy_timeout(db, 2000);
  bool damaged = false;
  auto fail = [&](int code) {
    error = sqlite3_errmsg(db);
    damaged = damaged || IsDamage(code) || IsDamage(sqlite3_extended_errcode(db));
    CloseStore(s);
    return damaged ? OpenResult::Damaged : OpenResult::Failed;
  };
  // Checks first, writing nothing, so a damaged file is moved aside exactly as it was found. A brand-new
  // file holds nothing to check.
  if (!brandNew || readOnly) {
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, fresh ? "SELECT 'ok'" : "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
      const unsigned char* verdict = sqlite3_column_text(check, 0);
      if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") {
        error = verdict ? reinterpret_cast<const char*>(verdict) : "integrity check failed";
        damaged = true;
      }
    }
    sqlite3_finalize(check);
    if (damaged) {
      CloseStore(s);
      return OpenResult::Damaged;
    }
    if (rc != SQLITE_ROW) return fail(rc);
    // A readable database whose prefs table has another layout is not a store of ours.
    check = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &check,
                            nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check);
    sqlite3_finalize(check);
    if (rc == SQLITE_ROW) {
      check = nullptr;
      rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs LIMIT 0", -1, &check, nullptr);
      sqlite3_finalize(check);
      if (rc != SQLITE_OK) {
        damaged = true;
        return fail(rc);
      }
    } else if (rc != SQLITE_DONE) {
      return fail(rc);
    } else if (readOnly) {
      // Nothing stored yet, and nothing may be created: read as an empty store (in memory).
      CloseStore(s);
      return TryOpen(s, kMemory, error);
    }
  }

  // WAL with synchronous=NORMAL: a commit is safe against the process dying as soon as it returns, and
  // the checkpoints (Save, closing) force it to the disk. The sync level comes first, so switching a
  // new file to WAL syncs no more than a commit does.
  if (!readOnly) {
    if (!ApplySync(s)) return fail(sqlite3_errcode(db));
    // A store nobody keeps is this process's alone: holding the lock spares each commit its lock calls.
    // A brand-new one also writes its first page (the switch to WAL) without a journal file beside it:
    // that page holds nothing yet, and the write survives the process being killed.
    if (!s.diskSync) {
      const char* sql = brandNew ? "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY"
                                 : "PRAGMA locking_mode=EXCLUSIVE";
      if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_errcode(db));
    }
    for (const char* sql : {"PRAGMA journal_mode=WAL", kSchema}) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return fail(rc);
    }
  }

  struct Prepared {
    sqlite3_stmt** target;
    const char* sql;
  };
  const Prepared statements[] = {
      {&s.get, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&s.set,
       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
  };
  for (const Prepared& p : statements) {
    rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.target, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  return OpenResult::Ok;
}

// Renames `from` to `to`, when `from` exists.
bool MoveIfPresent(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code ec;
  if (!std::filesystem::exists(from, ec)) return true;
  std::filesystem::rename(from, to, ec);
  if (ec) {
    Log::Errorf("cannot move {} aside: {}", from.string(), ec.message());
    return false;
  }
  return true;
}

// Moves the damaged store and its journal files to <file>.damaged-<time>[-n]; nothing is deleted.
bool MoveAside(const std::filesystem::path& file) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path target = file.string() + ".damaged-" + stamp;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(target, ec); ++n)
    target = file.string() + ".damaged-" + stamp + "-" + std::to_string(n);
  if (!MoveIfPresent(file, target)) return false;
  Log::Errorf("the damaged store was kept as {}", target.string());
  // The journal belongs to the old file; left in place it would meet the fresh one.
  MoveIfPresent(file.string() + "-wal", target.string() + "-wal");
  MoveIfPresent(file.string() + "-shm", target.string() + "-shm");
  return true;
}

void OpenMemory(Store& s) {
  std::string error;
  if (TryOpen(s, kMemory, error) != OpenResult::Ok) Log::Errorf("prefs: cannot open even a memory store: {}", error);
}

// A "file:" address for `file` (%, ? and # escaped), opened immutable: SQLite then needs no journal
// files beside it, which a read-only folder cannot take.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::string uri = "file:";
  for (char c : std::filesystem::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
    else uri += c;
  }
  return uri + "?immutable=1";
}

// Opens an existing store for reading only: as it is, else immutable (a read-only folder holds no
// journal files and takes none).
OpenResult OpenReadOnly(Store& s, const std::filesystem::path& file, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    // Nothing stored yet, and nothing may be created: an empty store.
    if (!std::filesystem::exists(file, ec)) return TryOpen(s, kMemory, error);
    error = "it is not a file";
    return OpenResult::Failed;
  }
  OpenResult r = TryOpen(s, file.string(), error, true);
  if (r == OpenResult::Failed) r = TryOpen(s, file.string(), error, true, ImmutableUri(file));
  return r;
}

Store& Db() {
  Store& s = St();
  if (!s.db) PlayerPrefs::Open(Paths::DataDir());
  return s;
}

void LogWriteError(const Store& s, std::string_view what, std::string_view key) {
  Log::Errorf("prefs: cannot {} key \"{}\" in {}: {}", what, key, s.file.string(),
              s.db ? sqlite3_errmsg(s.db) : "store not open");
}

// Runs the cached upsert with `bindValue` filling parameter 3.
// Writes are refused at once on a store opened for reading only.
bool Writable(Store& s, std::string_view what, std::string_view key) {
  if (s.access != StoreAccess::ReadOnly) return true;
  Log::Errorf("prefs: cannot {} key \"{}\": {} is open for reading only", what, key, s.file.string());
  return false;
}

template <typename BindValue>
bool Put(std::string_view key, PrefType type, BindValue bindValue) {
  Store& s = Db();
  if (!Writable(s, "store", key)) return false;
  if (!s.set) {
    LogWriteError(s, "store", key);
    return false;
  }
  StatementUse use(s.set);
  BindText(s.set, 1, key);
  sqlite3_bind_int(s.set, 2, static_cast<int>(type));
  bindValue(s.set);
  if (sqlite3_step(s.set) != SQLITE_DONE) {
    LogWriteError(s, "store", key);
    return false;
  }
  return true;
}

// Steps the cached lookup; true with the row ready when `key` holds a value of `type`.
bool Find(Store& s, std::string_view key, PrefType type) {
  if (!s.get) return false;
  BindText(s.get, 1, key);
  int rc = sqlite3_step(s.get);
  if (rc == SQLITE_ROW) return sqlite3_column_int(s.get, 0) == static_cast<int>(type);
  if (rc != SQLITE_DONE) Log::Errorf("prefs: cannot read key \"{}\" in {}: {}", key, s.file.string(), sqlite3_errmsg(s.db));
  return false;
}

}  // namespace

const char* ToString(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

void PlayerPrefs::Open(const std::filesystem::path& dataDir, bool readOnly) {
  Store& s = St();
  const std::filesystem::path file = dataDir / kFileName;
  const StoreAccess wanted = readOnly ? StoreAccess::ReadOnly : StoreAccess::ReadWrite;
  if (s.db && s.file == file && s.access == wanted) return;
  CloseStore(s);
  std::string error;
  if (readOnly) {
    if (OpenReadOnly(s, file, error) != OpenResult::Ok) {
      Log::Errorf("prefs: cannot read {} ({})", file.string(), error);
      CloseStore(s);
      OpenMemory(s);
      s.access = StoreAccess::Memory;
      s.problem = fmt::format("{} cannot be read ({})", file.string(), error);
      return;
    }
    // A missing file reads as an empty store in memory; it still names the file it stands for.
    s.file = file;
    s.access = StoreAccess::ReadOnly;
    s.problem = fmt::format("{} is open for reading only", file.string());
    return;
  }

  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec) Log::Errorf("prefs: cannot create folder {}: {}", dataDir.string(), ec.message());
  OpenResult r = TryOpen(s, file.string(), error);
  if (r == OpenResult::Damaged) {
    Log::Errorf("prefs: the store {} is damaged ({}); starting a fresh one", file.string(), error);
    if (MoveAside(file)) r = TryOpen(s, file.string(), error);
  }
  if (r == OpenResult::Ok) {
    s.access = StoreAccess::ReadWrite;
    return;
  }
  // A store that can be read but not written (a read-only file or folder, a full disk) still shows the
  // player's progress; nothing can be saved.
  const std::string writeError = error;
  if (OpenReadOnly(s, file, error) == OpenResult::Ok && s.file != kMemory) {
    Log::Errorf("prefs: {} cannot be written ({}); it is open for reading only and nothing will be saved",
                file.string(), writeError);
    s.access = StoreAccess::ReadOnly;
    s.problem = fmt::format("{} cannot be written ({})", file.string(), writeError);
    return;
  }
  CloseStore(s);
  Log::Errorf("prefs: cannot open {} ({}); values are kept in memory only until the game ends", file.string(),
              writeError);
  OpenMemory(s);
  s.access = StoreAccess::Memory;
  s.problem = fmt::format("{} cannot be opened ({})", file.string(), writeError);
}

StoreAccess PlayerPrefs::Access() { return St().access; }

bool PlayerPrefs::CanWrite() {
  Db();
  return St().access == StoreAccess::ReadWrite;
}

const std::string& PlayerPrefs::AccessProblem() {
  Db();
  return St().problem;
}

void PlayerPrefs::Close() { CloseStore(St()); }

void PlayerPrefs::SetDiskSync(bool sync) {
  Store& s = St();
  s.diskSync = sync;
  if (s.db && !ApplySync(s)) Log::Errorf("prefs: cannot change the disk sync of {}: {}", s.file.string(), sqlite3_errmsg(s.db));
}

bool PlayerPrefs::DiskSync() { return St().diskSync; }

bool PlayerPrefs::IsOpen() { return St().db != nullptr; }

std::filesystem::path PlayerPrefs::FilePath() { return St().file; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  Store& s = Db();
  StatementUse use(s.get);
  return Find(s, key, PrefType::Int) ? sqlite3_column_int(s.get, 1) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  Store& s = Db();
  StatementUse use(s.get);
  if (!Find(s, key, PrefType::Float)) return defaultValue;
  if (sqlite3_column_type(s.get, 1) == SQLITE_NULL) return std::nanf("");
  return static_cast<float>(sqlite3_column_double(s.get, 1));
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  Store& s = Db();
  StatementUse use(s.get);
  if (!Find(s, key, PrefType::String)) return std::string(defaultValue);
  const unsigned char* text = sqlite3_column_text(s.get, 1);
  int bytes = sqlite3_column_bytes(s.get, 1);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes)) : std::string();
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  return Put(key, PrefType::Int, [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
}

bool PlayerPrefs::SetFloat(std::string_view key, float value) {
  // SQLite turns a NaN REAL into NULL; GetFloat reads a NULL float back as NaN.
  return Put(key, PrefType::Float, [value](sqlite3_stmt* st) {
    if (std::isnan(value))
      sqlite3_bind_null(st, 3);
    else
      sqlite3_bind_double(st, 3, static_cast<double>(value));
  });
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  return Put(key, PrefType::String, [value](sqlite3_stmt* st) { BindText(st, 3, value); });
}

bool PlayerPrefs::HasKey(std::string_view key) { return TypeOf(key).has_value(); }

std::optional<PrefType> PlayerPrefs::TypeOf(std::string_view key) {
  Store& s = Db();
  if (!s.get) return std::nullopt;
  StatementUse use(s.get);
  BindText(s.get, 1, key);
  int rc = sqlite3_step(s.get);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) Log::Errorf("prefs: cannot read key \"{}\" in {}: {}", key, s.file.string(), sqlite3_errmsg(s.db));
    return std::nullopt;
  }
  int type = sqlite3_column_int(s.get, 0);
  if (type < 0 || type > static_cast<int>(PrefType::String)) return std::nullopt;
  return static_cast<PrefType>(type);
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = Db();
  if (!Writable(s, "delete", key) || !Lazy(s, s.remove, "DELETE FROM prefs WHERE key = ?1")) return false;
  StatementUse use(s.remove);
  BindText(s.remove, 1, key);
  if (sqlite3_step(s.remove) != SQLITE_DONE) {
    LogWriteError(s, "delete", key);
    return false;
  }
  return true;
}

bool PlayerPrefs::DeleteAll() {
  Store& s = Db();
  if (!Writable(s, "delete", "*") || !Lazy(s, s.removeAll, "DELETE FROM prefs")) return false;
  StatementUse use(s.removeAll);
  if (sqlite3_step(s.removeAll) != SQLITE_DONE) {
    Log::Errorf("prefs: cannot delete all keys in {}: {}", s.file.string(), sqlite3_errmsg(s.db));
    return false;
  }
  return true;
}

std::vector<std::string> PlayerPrefs::Keys() {
  std::vector<std::string> keys;
  Store& s = Db();
  if (!Lazy(s, s.keys, "SELECT key FROM prefs ORDER BY key")) return keys;
  StatementUse use(s.keys);
  int rc;
  while ((rc = sqlite3_step(s.keys)) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(s.keys, 0);
    keys.emplace_back(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s.keys, 0)));
  }
  if (rc != SQLITE_DONE) Log::Errorf("prefs: cannot list keys in {}: {}", s.file.string(), sqlite3_errmsg(s.db));
  return keys;
}

bool PlayerPrefs::Save() {
  Store& s = Db();
  if (s.access == StoreAccess::ReadOnly) return false;
  if (!s.db) return false;
  if (!s.diskSync) return true;
  if (!Lazy(s, s.checkpoint, "PRAGMA wal_checkpoint(PASSIVE)")) return false;
  StatementUse use(s.checkpoint);
  int rc = sqlite3_step(s.checkpoint);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    Log::Errorf("prefs: cannot flush {}: {}", s.file.string(), sqlite3_errmsg(s.db));
    return false;
  }
  return true;
}

}  // namespace engine
