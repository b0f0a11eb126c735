#pragma once
// GET requests on a background thread; the answer is handed back on the main thread, at the start of a
// later frame. Only https is allowed, except to this machine (loopback), which tests use; the rule holds
// for every redirect too. A request has an overall deadline and a body size cap (the settings
// "httpTimeoutSeconds" and "httpMaxBodyBytes"); past either it fails.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct HttpLimits {
  int timeoutSeconds = 10;                 // from the start of the request to its last byte
  size_t maxBodyBytes = 4 * 1024 * 1024;   // a longer answer fails without being kept
  int maxRedirects = 5;
  // "httpTimeoutSeconds" and "httpMaxBodyBytes", else the defaults above.
  static HttpLimits FromSettings();
};

struct HttpResponse {
  bool ok = false;       // a 2xx answer arrived
  int status = 0;        // HTTP status, 0 when no answer arrived
  std::string body;
  std::string error;     // why it failed, for the log
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  // Work on a successful answer on the worker thread (parsing a large body, say) before it goes to the
  // main thread; it may turn the answer into a failure.
  using BodyWork = std::function<void(HttpResponse&)>;
  // Starts the request; `done` runs on the main thread once it has finished.
  static void Get(const std::string& url, Callback done, const HttpLimits& limits, BodyWork work = {});
  // The limits of the settings with this deadline.
  static void Get(const std::string& url, Callback done, int timeoutSeconds);
  static void Get(const std::string& url, Callback done);
  // A blocking POST, for code that already runs on a worker thread (uploaders); the same address rules.
  static HttpResponse PostNow(const std::string& url, const std::string& body, const std::string& contentType,
                              int timeoutSeconds = 15);
  // Requests still on their way.
  static int Pending();
  // Blocks until every request has finished (tools and shutdown); does not run the callbacks.
  static void WaitAll();
  // Runs the callbacks of finished requests; the engine calls it every frame.
  static void DeliverFinished();
};

// Splits "https://host:port/path?query" into its parts; false when it is not an http(s) address.
struct Url {
  std::string scheme, host, pathAndQuery;
  int port = 0;
  bool IsLoopback() const;
};
bool ParseUrl(const std::string& text, Url& out);

// Where the network module (HttpExchange.h) is looked for, in order, for the program at `program`
// (none of its own when empty): the installed layout, beside the program, the build folder.
std::vector<std::filesystem::path> HttpModuleCandidates(const std::filesystem::path& program);

}  // namespace platform
