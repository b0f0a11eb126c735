/*
 * Appends ad revenue reports to an SQLite table and reads them back. The first report opens the
 * store and later ones reuse the connection; a failed open or insert closes it, so the next report
 * starts afresh. ReadAll goes through a separate read-only connection of its own. With scratchData
 * set, reports go to a list in memory and the file is not touched.
 */
#include "platform/ads/AttributionService.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace platform {
namespace {

// Runs at each open, so it must accept an existing table. For the same reason, a column added here
// does not reach stores that already have the table.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS ad_revenue (id INTEGER PRIMARY KEY AUTOINCREMENT, logged_at TEXT NOT NULL, "
    "monetization_network TEXT NOT NULL, mediation_network TEXT NOT NULL, revenue REAL NOT NULL, currency TEXT NOT NULL, "
    "parameters TEXT NOT NULL)";

// A connection for one read (tests, tools).
class Db {
 public:
  explicit Db(const std::filesystem::path& file, int flags) {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      // SQLite can hand back a connection even when opening fails. Its message is copied first,
      // since closing the connection frees it; the null db_ then tells the caller of the failure.
      error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
    } else {
      // Waits up to 2 seconds for another connection's lock before giving up.
      sqlite3_busy_timeout(db_, 2000);
    }
  }
  ~Db() { sqlite3_close(db_); }
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  sqlite3* get() const { return db_; }
  const std::string& error() const { return error_; }

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

std::string NowText() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // UTC in whole seconds, so the stored texts sort in time order.
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

}  // namespace

// These names are stored in the file, and ReadAll compares against "google_admob", so a change
// here must be made there too.
const char* MediationNetworkName(MediationNetwork network) {
  return network == MediationNetwork::GoogleAdMob ? "google_admob" : "applovin_max";
}

std::filesystem::path LocalAttributionService::FilePath() {
  return engine::Paths::DataDir(engine::Engine::Options().dataDir) / kFileName;
}

LocalAttributionService::~LocalAttributionService() { Close(); }

void LocalAttributionService::Close() {
  sqlite3_close(db_);
  db_ = nullptr;
  // Open compares this path to decide whether to reuse the connection, so it is cleared along with
  // it.
  file_.clear();
}

bool LocalAttributionService::Open(const std::filesystem::path& file, std::string& error) {
  if (db_ && file_ == file) return true;
  Close();
  std::error_code ec;
  // The result in ec is not checked: if the folder cannot be made, the open below fails and
  // reports it.
  std::filesystem::create_directories(file.parent_path(), ec);
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    Close();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // A store nobody keeps (a simulation in a new folder) does not wait for the disk.
  const bool sync = engine::Engine::Options().storeDiskSync;
  if ((!sync && sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK) ||
      sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db_);
    Close();
    return false;
  }
  // Set last, so only a connection with its table in place is reused.
  file_ = file;
  return true;
}

void LocalAttributionService::LogAdRevenue(const AdRevenue& r) {
  // Counts each report, including those kept in memory and those that fail to be stored.
  ++reported;
  // A simulation's folder keeps its reports in memory for the run.
  if (engine::Engine::Options().scratchData) {
    kept.push_back(r);
    return;
  }
  std::filesystem::path file = FilePath();
  sqlite3_stmt* st = nullptr;
  // Taking a std::string copies SQLite's message before the statement is finalized. st is captured
  // by reference, so the current statement is released; a null one is ignored.
  auto failed = [&](const std::string& what) {
    engine::Log::Errorf("revenue report not stored in {}: {}", file.string(), what);
    sqlite3_finalize(st);
  };
  std::string error;
  if (!Open(file, error)) return failed(error);
  const char* insert =
      "INSERT INTO ad_revenue (logged_at, monetization_network, mediation_network, revenue, currency, parameters) "
      "VALUES (?, ?, ?, ?, ?, ?)";
  if (sqlite3_prepare_v2(db_, insert, -1, &st, nullptr) != SQLITE_OK) return failed(sqlite3_errmsg(db_));
  // The parameters keep their order: an array of [name, value] pairs.
  engine::Json parameters = engine::Json::array();
  // Unlike an object, an array of pairs also keeps a name that occurs twice.
  for (auto& [k, v] : r.additionalParameters) parameters.push_back({k, v});
  std::string when = NowText(), params = parameters.dump();
  sqlite3_bind_text(st, 1, when.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, r.monetizationNetwork.c_str(), -1, SQLITE_TRANSIENT);
  // The name is a string literal that outlives the statement, so SQLite need not copy it as it
  // does the other texts.
  sqlite3_bind_text(st, 3, MediationNetworkName(r.mediationNetwork), -1, SQLITE_STATIC);
  sqlite3_bind_double(st, 4, r.revenue);
  sqlite3_bind_text(st, 5, r.currency.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 6, params.c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(st) != SQLITE_DONE) {
    // The message is copied before the calls that may replace it. The statement must be finalized
    // before Close, as sqlite3_close refuses a connection with open statements, and st is nulled
    // so that failed does not finalize it again.
    std::string why = sqlite3_errmsg(db_);
    sqlite3_finalize(st);
    st = nullptr;
    Close();  // the next report opens it afresh
    return failed(why);
  }
  sqlite3_finalize(st);
}

std::vector<AdRevenue> LocalAttributionService::ReadAll(const std::filesystem::path& file) {
  std::vector<AdRevenue> out;
  std::error_code ec;
  // A store that does not exist yet reads as no reports.
  if (!std::filesystem::exists(file, ec)) return out;
  Db db(file, SQLITE_OPEN_READONLY);
  if (!db.get()) return out;
  sqlite3_stmt* st = nullptr;
  const char* select = "SELECT monetization_network, mediation_network, revenue, currency, parameters FROM ad_revenue ORDER BY id";
  if (sqlite3_prepare_v2(db.get(), select, -1, &st, nullptr) != SQLITE_OK) return out;
  auto text = [st](int column) {
    // A NULL column comes back as a null pointer, which std::string cannot take.
    const unsigned char* t = sqlite3_column_text(st, column);
    return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
  };
  while (sqlite3_step(st) == SQLITE_ROW) {
    AdRevenue r;
    r.monetizationNetwork = text(0);
    r.mediationNetwork = text(1) == "google_admob" ? MediationNetwork::GoogleAdMob : MediationNetwork::ApplovinMax;
    r.revenue = sqlite3_column_double(st, 2);
    r.currency = text(3);
    // With exceptions off, broken text gives a value that is not an array, so the row is kept
    // without parameters. Inside a good array, entries that are not pairs of strings are skipped.
    engine::Json params = engine::Json::parse(text(4), nullptr, false);
    if (params.is_array())
      for (auto& pair : params)
        if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
          r.additionalParameters.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
    out.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  return out;
}

}  // namespace platform
