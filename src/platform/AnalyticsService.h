#pragma once
// The analytics service as the game calls it: a dependency check, named events with typed parameters,
// and user properties. On the desktop it is LocalAnalytics (an event store in the data folder and an
// uploader); a mobile back end would wrap its SDK behind the same calls.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// One event parameter: a name and a text, 64-bit integer or double value.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
const char* ToString(DependencyStatus status);

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  // Checks (and where it can, fixes) what the service needs; `done` runs on the main thread, later.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  // Both take their arguments by value so that a caller can hand them over without a copy.
  virtual void LogEvent(std::string name) = 0;
  virtual void LogEvent(std::string name, std::vector<AnalyticsParameter> parameters) = 0;
  virtual void SetUserProperty(std::string name, std::string value) = 0;
  // Blocks until what was handed over is stored (or sent): before the process ends without a teardown.
  virtual void Flush() {}

  // The service in use, if one was made or set (nullptr otherwise); makes none.
  static AnalyticsService* Started();
  // The service in use: the local one unless another was set; nullptr goes back to the local one.
  static AnalyticsService& Get();
  static void Set(std::unique_ptr<AnalyticsService> service);
};

}  // namespace platform
