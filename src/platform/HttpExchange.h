#pragma once
// One HTTP exchange with one server. The TLS and HTTP libraries live in the network module
// (libtidemerge-http.so), loaded on the first request, so a run that never goes on the network never
// loads them; HttpClient keeps the rules (addresses, redirects, deadline, body cap) and drives an
// exchange through this interface. Header only: the program and the module share no code but this.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

struct HttpExchangeSetup {
  std::string origin;  // "https://host:port"
  bool verifyServer = false;
  std::string caFile;  // the certificates a verified server must chain to
  int timeoutSeconds = 10;  // for the connection and for each read
};

struct HttpExchangeAnswer {
  bool answered = false;  // a response came, whatever its status
  int status = 0;
  std::optional<std::string> location;  // the Location header
  std::string body;  // a POST's body (a GET hands its body to `keep`)
  std::string error;  // why no response came
};

class HttpExchange {
 public:
  // `declaredLength`: the Content-Length, when given; false stops before the body.
  using Accept = std::function<bool(std::optional<uint64_t> declaredLength)>;
  // A piece of the body; false stops.
  using Keep = std::function<bool(const char* data, size_t length)>;

  virtual ~HttpExchange() = default;
  virtual HttpExchangeAnswer Get(const std::string& path, const Accept& accept, const Keep& keep) = 0;
  virtual HttpExchangeAnswer Post(const std::string& path, const std::string& body, const std::string& contentType) = 0;
  // From another thread: a connect or read blocked in this exchange returns at once.
  virtual void Stop() = 0;
};

// The module's one entry point, found by this name; the caller owns what it returns.
using MakeHttpExchangeFn = HttpExchange* (*)(const HttpExchangeSetup& setup);
inline constexpr const char* kMakeHttpExchangeSymbol = "tidemerge_make_http_exchange";
inline constexpr const char* kHttpModuleFile = "libtidemerge-http.so";

}  // namespace platform
