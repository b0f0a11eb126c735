#pragma once
// The attribution service: receives ad revenue reports. LocalAttributionService keeps them in a SQLite
// table, "ad_revenue" in revenue.sqlite3 beside the key-value store, so they can be inspected:
//   sqlite3 ~/.local/share/tidemerge/revenue.sqlite3 'select * from ad_revenue'
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform {

enum class MediationNetwork { ApplovinMax, GoogleAdMob };
const char* MediationNetworkName(MediationNetwork network);  // "applovin_max", "google_admob"

struct AdRevenue {
  std::string monetizationNetwork;
  MediationNetwork mediationNetwork = MediationNetwork::ApplovinMax;
  double revenue = 0;
  std::string currency;
  std::vector<std::pair<std::string, std::string>> additionalParameters;  // in the order given
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

class LocalAttributionService : public AttributionService {
 public:
  static constexpr const char* kFileName = "revenue.sqlite3";
  LocalAttributionService() = default;
  ~LocalAttributionService() override;
  LocalAttributionService(const LocalAttributionService&) = delete;
  LocalAttributionService& operator=(const LocalAttributionService&) = delete;
  // Writes into kFileName in the data folder of the running engine (a simulation's folder keeps them
  // in `kept` instead). A store that cannot be opened or written is logged once per report (and tried
  // again at the next); the game goes on.
  void LogAdRevenue(const AdRevenue& revenue) override;
  // Every report stored, oldest first (tests, tools). Empty when there is no table.
  static std::vector<AdRevenue> ReadAll(const std::filesystem::path& file);
  static std::filesystem::path FilePath();
  // Reports handed in this run, stored or not.
  int reported = 0;
  // The reports of a simulation's folder (EngineOptions::scratchData), which are not stored.
  std::vector<AdRevenue> kept;

 private:
  // The store stays open from the first report on (opening it is most of a report's cost).
  bool Open(const std::filesystem::path& file, std::string& error);
  void Close();
  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace platform
