#include "platform/HttpClient.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform {
namespace {
struct Finished {
  HttpClient::Callback done;
  HttpResponse response;
};

struct State {
  std::mutex mutex;
  std::condition_variable idle;
  std::deque<Finished> finished;
  int pending = 0;
};
State& S() {
  static State* s = new State();  // worker threads may still touch it during exit
  return *s;
}

// Hands finished requests to the main thread once a frame.
class HttpDelivery final : public engine::EngineSystem {
 public:
  HttpDelivery() { engine::Engine::RegisterSystem(this); }
  void OnInputSampled() override { HttpClient::DeliverFinished(); }
};

// A POST when `body` is given, else a GET.
HttpResponse Fetch(const Url& url, int timeoutSeconds, const std::string* body = nullptr,
                   const std::string& contentType = {}) {
  HttpResponse r;
  try {
    std::string origin = url.scheme + "://" + url.host + ":" + std::to_string(url.port);
    httplib::Client client(origin);
    client.set_connection_timeout(timeoutSeconds, 0);
    client.set_read_timeout(timeoutSeconds, 0);
    client.set_follow_location(true);
    if (url.scheme == "https") {
      client.enable_server_certificate_verification(true);
      client.set_ca_cert_path("/etc/ssl/certs/ca-certificates.crt");
    }
    const std::string path = url.pathAndQuery.empty() ? "/" : url.pathAndQuery;
    auto res = body ? client.Post(path.c_str(), *body, contentType.c_str()) : client.Get(path.c_str());
    if (!res) {
      r.error = httplib::to_string(res.error());
      return r;
    }
    r.status = res->status;
    r.body = res->body;
    r.ok = res->status >= 200 && res->status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(res->status);
  } catch (const std::exception& e) {
    r.error = e.what();
  }
  return r;
}
}  // namespace

bool Url::IsLoopback() const {
  return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

bool ParseUrl(const std::string& text, Url& out) {
  auto sep = text.find("://");
  if (sep == std::string::npos) return false;
  out.scheme = text.substr(0, sep);
  if (out.scheme != "http" && out.scheme != "https") return false;
  std::string rest = text.substr(sep + 3);
  auto slash = rest.find_first_of("/?");
  std::string hostPort = rest.substr(0, slash);
  out.pathAndQuery = slash == std::string::npos ? "/" : rest.substr(slash);
  if (!out.pathAndQuery.empty() && out.pathAndQuery[0] == '?') out.pathAndQuery = "/" + out.pathAndQuery;
  out.port = out.scheme == "https" ? 443 : 80;
  auto colon = hostPort.rfind(':');
  if (colon != std::string::npos && hostPort.find(']') == std::string::npos) {
    try {
      out.port = std::stoi(hostPort.substr(colon + 1));
    } catch (...) {
      return false;
    }
    hostPort = hostPort.substr(0, colon);
  }
  out.host = hostPort;
  return !out.host.empty() && out.port > 0 && out.port < 65536;
}

namespace {
// Why `url` may not be fetched; empty when it may.
std::string Refusal(const std::string& url, Url& parsed) {
  if (!ParseUrl(url, parsed)) return "not a web address: " + url;
  if (parsed.scheme != "https" && !parsed.IsLoopback()) return "only https addresses are allowed: " + url;
  return {};
}
}  // namespace

HttpResponse HttpClient::PostNow(const std::string& url, const std::string& body, const std::string& contentType,
                                 int timeoutSeconds) {
  Url parsed;
  HttpResponse refused;
  refused.error = Refusal(url, parsed);
  if (!refused.error.empty()) return refused;
  return Fetch(parsed, timeoutSeconds, &body, contentType);
}

void HttpClient::Get(const std::string& url, Callback done, int timeoutSeconds) {
  static HttpDelivery delivery;
  Url parsed;
  HttpResponse refused;
  refused.error = Refusal(url, parsed);
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!refused.error.empty()) {
    s.finished.push_back({std::move(done), std::move(refused)});
    return;
  }
  ++s.pending;
  std::thread([parsed, timeoutSeconds, done = std::move(done)]() mutable {
    HttpResponse r = Fetch(parsed, timeoutSeconds);
    State& st = S();
    std::lock_guard<std::mutex> l(st.mutex);
    st.finished.push_back({std::move(done), std::move(r)});
    --st.pending;
    st.idle.notify_all();
  }).detach();
}

int HttpClient::Pending() {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.pending;
}

void HttpClient::WaitAll() {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mutex);
  s.idle.wait(lock, [&] { return s.pending == 0; });
}

void HttpClient::DeliverFinished() {
  std::deque<Finished> ready;
  {
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    ready.swap(s.finished);
  }
  for (Finished& f : ready)
    if (f.done) f.done(f.response);
}

}  // namespace platform
