/*
 * Runs HTTP requests through a network module loaded at run time, under address rules, a deadline
 * and a size cap. Get checks the address and starts a detached worker, which calls Fetch, runs the
 * optional body work and queues the result; DeliverFinished later runs the callbacks on the thread
 * that calls it. PostNow goes through the same check and the same Fetch, but on the caller's
 * thread and without the queue. The queue and the count of running requests live in one State
 * behind one mutex.
 */
#include "platform/HttpClient.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "platform/HttpExchange.h"

#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {
struct Finished {
  HttpClient::Callback done;
  HttpResponse response;
};

// The mutex guards both the queue and the count. A request counts as pending from Get until its
// worker has queued the result; a refused address is queued without being counted.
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
  // Registers itself with the engine when the first Get constructs its static instance, so a
  // program that only posts adds no system.
  HttpDelivery() { engine::Engine::RegisterSystem(this); }
  void OnInputSampled() override { HttpClient::DeliverFinished(); }
};

using Clock = std::chrono::steady_clock;

// Ends a request at its deadline, whatever it is doing: a server that drips a byte now and then would
// otherwise keep every per-read timeout happy for ever. Stopping a client shuts its socket, which the
// worker blocked in it then finds closed.
class Deadline {
 public:
  // A limit of zero or less becomes one second. The watcher starts in the constructor body, when
  // the other members it uses are already initialised.
  explicit Deadline(int seconds) : end_(Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 1)) {
    watcher_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_cv_.wait_until(lock, end_, [this] { return done_; })) {
        expired_ = true;
        // Called with the mutex held, so Watch cannot swap the client out while it is being
        // stopped.
        if (client_) client_->Stop();
      }
    });
  }
  ~Deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    watcher_.join();
  }
  // The exchange now in use (each redirect has its own); null when none is.
  void Watch(HttpExchange* client) {
    std::lock_guard<std::mutex> lock(mutex_);
    client_ = client;
    // The watcher acts only once, so a client that arrives after the deadline has to be stopped
    // here.
    if (client_ && expired_) client_->Stop();
  }
  bool Expired() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The clock is checked as well, because the watcher may not have woken yet at the moment the
    // time runs out.
    return expired_ || Clock::now() >= end_;
  }
  // Whole seconds left, at least 1 (for the library's connect and read timeouts).
  int SecondsLeft() const {
    // The cast drops fractions: 2.9 s left gives 2, and 0.4 s gives 0, which is raised to 1. The
    // library's timeout can therefore outlast the deadline slightly, and the watcher makes the
    // cut.
    auto left = std::chrono::duration_cast<std::chrono::seconds>(end_ - Clock::now()).count();
    return left < 1 ? 1 : static_cast<int>(left);
  }

 private:
  Clock::time_point end_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  HttpExchange* client_ = nullptr;
  bool done_ = false;
  bool expired_ = false;
  std::thread watcher_;
};

// Other 3xx codes, such as 304, are taken as final answers and end as failures.
bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The address a Location header points to, seen from `from`.
std::string Resolve(const Url& from, const std::string& location) {
  if (location.find("://") != std::string::npos) return location;
  std::string origin = from.scheme + "://" + from.host + ":" + std::to_string(from.port);
  // Has to come before the single slash test, which would match "//host/path" too and treat the
  // host as part of a path.
  if (location.rfind("//", 0) == 0) return from.scheme + ":" + location;
  if (!location.empty() && location[0] == '/') return origin + location;
  // The query goes first, so that a slash inside it is not taken for the end of the folder. From
  // "/a/b?x=/y" the folder is "/a/", and the location "c" leads to "/a/c".
  std::string dir = from.pathAndQuery.substr(0, from.pathAndQuery.find('?'));
  dir = dir.substr(0, dir.rfind('/') + 1);
  return origin + (dir.empty() ? "/" : dir) + location;
}

std::string Refusal(const std::string& url, Url& parsed);

// The network module, loaded once, by whichever thread asks first; it stays loaded to the end.
struct Module {
  MakeHttpExchangeFn make = nullptr;
  std::string error;  // why it could not be loaded
};
// The static is initialised once even when several workers ask together. A failure is kept as
// well: later requests get the same error without another attempt to load.
const Module& NetworkModule() {
  static const Module module = [] {
    Module m;
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string tried;
    for (const std::filesystem::path& file : HttpModuleCandidates(ec ? std::filesystem::path() : program)) {
      // RTLD_NOW makes an unresolved function fail here, where the next candidate can be tried,
      // and not in the middle of a request. The handle of a usable module is not closed, since the
      // function pointer leads into it.
      void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!handle) {
        const char* why = dlerror();
        tried += "\n  " + file.string() + ": " + (why ? why : "cannot be loaded");
        continue;
      }
      m.make = reinterpret_cast<MakeHttpExchangeFn>(dlsym(handle, kMakeHttpExchangeSymbol));
      if (m.make) return m;
      tried += "\n  " + file.string() + ": no " + kMakeHttpExchangeSymbol;
    }
    m.error = std::string("the network module ") + kHttpModuleFile + " cannot be loaded:" + tried;
    return m;
  }();
  return module;
}

// A POST when `body` is given (not redirected), else a GET that follows redirects under the same rules.
HttpResponse Fetch(const Url& first, const HttpLimits& limits, const std::string* body = nullptr,
                   const std::string& contentType = {}) {
  // The caller must have passed the first address through Refusal; only the redirect targets are
  // checked in here.
  HttpResponse r;
  const Module& module = NetworkModule();
  if (!module.make) {
    r.error = module.error;
    return r;
  }
  // One deadline covers all the hops, so a chain of redirects does not gain time with each new
  // exchange.
  Deadline deadline(limits.timeoutSeconds);
  Url url = first;
  try {
    for (int hop = 0;; ++hop) {
      HttpExchangeSetup setup;
      setup.origin = url.scheme + "://" + url.host + ":" + std::to_string(url.port);
      setup.timeoutSeconds = deadline.SecondsLeft();
      setup.verifyServer = url.scheme == "https";
      setup.caFile = "/etc/ssl/certs/ca-certificates.crt";
      std::unique_ptr<HttpExchange> client(module.make(setup));
      deadline.Watch(client.get());
      const std::string path = url.pathAndQuery.empty() ? "/" : url.pathAndQuery;
      std::string received;
      bool tooLong = false;
      auto keep = [&](const char* data, size_t length) {
        // Tested before appending, so the buffer does not grow past the cap; a body of exactly the
        // cap is accepted. The flag records that the size ended the transfer.
        if (received.size() + length > limits.maxBodyBytes) {
          tooLong = true;
          return false;
        }
        received.append(data, length);
        return !deadline.Expired();
      };
      // A declared length over the cap fails before any of the body is read.
      auto accept = [&](std::optional<uint64_t> declared) {
        if (declared && *declared > limits.maxBodyBytes) tooLong = true;
        return !tooLong;
      };
      HttpExchangeAnswer res = body ? client->Post(path, *body, contentType) : client->Get(path, accept, keep);
      // Taken back under the deadline's lock, which waits out a Stop in progress. After this the
      // watcher no longer touches the client, which is destroyed at the end of the hop.
      deadline.Watch(nullptr);
      // The size and the deadline are looked at before the exchange's own error, so the log names
      // the limit that ended the request and not the broken connection it caused.
      if (tooLong) {
        r.error = "the answer is longer than " + std::to_string(limits.maxBodyBytes) + " bytes";
        return r;
      }
      if (deadline.Expired()) {
        r.error = "no complete answer within " + std::to_string(limits.timeoutSeconds) + " s";
        return r;
      }
      if (!res.answered) {
        r.error = res.error;
        return r;
      }
      if (!body && IsRedirect(res.status) && res.location) {
        // Hop 0 is the first request. With a limit of 5, hops 0 to 4 may redirect and a redirect
        // from hop 5 fails, which makes six requests at most.
        if (hop >= limits.maxRedirects) {
          r.error = "more than " + std::to_string(limits.maxRedirects) + " redirects";
          return r;
        }
        // Resolved into its own string first, because Refusal overwrites url with the parts of the
        // new address.
        std::string next = Resolve(url, *res.location);
        if (std::string why = Refusal(next, url); !why.empty()) {
          r.error = "redirect refused: " + why;
          return r;
        }
        continue;
      }
      r.status = res.status;
      r.body = body ? std::move(res.body) : std::move(received);
      // Post is given neither of the two checks above, so its cap is applied here to the finished
      // body.
      if (body && r.body.size() > limits.maxBodyBytes) {
        r.body.clear();
        r.error = "the answer is longer than " + std::to_string(limits.maxBodyBytes) + " bytes";
        return r;
      }
      r.ok = res.status >= 200 && res.status < 300;
      if (!r.ok) r.error = "HTTP " + std::to_string(res.status);
      return r;
    }
  } catch (const std::exception& e) {
    // An exception becomes an ordinary failure; leaving the function of a detached worker, it
    // would end the whole program.
    r.error = e.what();
  }
  return r;
}
}  // namespace

std::vector<std::filesystem::path> HttpModuleCandidates(const std::filesystem::path& program) {
  std::vector<std::filesystem::path> files;
  if (!program.empty()) {
    // An installed copy: <prefix>/bin/tidemerge with <prefix>/lib/tidemerge/libtidemerge-http.so.
    files.push_back(program.parent_path() / TIDEMERGE_HTTP_MODULE_FROM_BIN / kHttpModuleFile);
    // The build folder, where the programs and the module sit side by side.
    files.push_back(program.parent_path() / kHttpModuleFile);
  }
  files.push_back(TIDEMERGE_HTTP_MODULE_BUILT);
  return files;
}

bool Url::IsLoopback() const {
  // ParseUrl leaves the brackets on an IPv6 host, hence both spellings.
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
  // A host with a bracket is left whole, since the last colon may belong to the IPv6 address.
  if (colon != std::string::npos && hostPort.find(']') == std::string::npos) {
    try {
      // Throws when no number follows the colon or it does not fit an int; both make the address
      // invalid.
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
// Messages name an address without its query, which may carry a key.
std::string Shown(const std::string& url) { return url.substr(0, url.find('?')); }

// On success `parsed` holds the address ready for Fetch, so the check and the parsing cannot
// disagree.
std::string Refusal(const std::string& url, Url& parsed) {
  if (!ParseUrl(url, parsed)) return "not a web address: " + Shown(url);
  if (parsed.scheme != "https" && !parsed.IsLoopback()) return "only https addresses are allowed: " + Shown(url);
  return {};
}
}  // namespace

HttpLimits HttpLimits::FromSettings() {
  HttpLimits l;
  // A setting of zero or less leaves the default of the struct in place.
  if (int t = engine::Settings::GetInt("httpTimeoutSeconds"); t > 0) l.timeoutSeconds = t;
  if (int b = engine::Settings::GetInt("httpMaxBodyBytes"); b > 0) l.maxBodyBytes = static_cast<size_t>(b);
  return l;
}

HttpResponse HttpClient::PostNow(const std::string& url, const std::string& body, const std::string& contentType,
                                 int timeoutSeconds) {
  Url parsed;
  HttpResponse refused;
  refused.error = Refusal(url, parsed);
  if (!refused.error.empty()) return refused;
  HttpLimits limits = HttpLimits::FromSettings();
  // Only the deadline is replaced; the body cap still comes from the settings.
  limits.timeoutSeconds = timeoutSeconds;
  return Fetch(parsed, limits, &body, contentType);
}

void HttpClient::Get(const std::string& url, Callback done) { Get(url, std::move(done), HttpLimits::FromSettings()); }

void HttpClient::Get(const std::string& url, Callback done, int timeoutSeconds) {
  HttpLimits limits = HttpLimits::FromSettings();
  limits.timeoutSeconds = timeoutSeconds;
  Get(url, std::move(done), limits);
}

void HttpClient::Get(const std::string& url, Callback done, const HttpLimits& limits, BodyWork work) {
  static HttpDelivery delivery;
  Url parsed;
  HttpResponse refused;
  refused.error = Refusal(url, parsed);
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!refused.error.empty()) {
    // Even a refusal goes through the queue, so `done` is not called from inside Get and callers
    // see one order of events.
    s.finished.push_back({std::move(done), std::move(refused)});
    return;
  }
  // Counted before the worker exists, so a WaitAll right after Get already waits for this request.
  ++s.pending;
  std::thread([parsed, limits, done = std::move(done), work = std::move(work)]() mutable {
    HttpResponse r = Fetch(parsed, limits);
    // Runs without the lock, so long parsing does not hold up other requests. An exception turns
    // the answer into a failure but leaves its status and body.
    if (r.ok && work) {
      try {
        work(r);
      } catch (const std::exception& e) {
        r.ok = false;
        r.error = e.what();
      }
    }
    State& st = S();
    std::lock_guard<std::mutex> l(st.mutex);
    // Queued and counted down under one lock: once WaitAll returns, the results are in the queue
    // and a call of DeliverFinished can hand them out.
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
    // Swapped out so the callbacks run without the lock; a callback may then call Get, which takes
    // the same mutex. Whatever is queued meanwhile waits for the next call.
    ready.swap(s.finished);
  }
  for (Finished& f : ready)
    if (f.done) f.done(f.response);
}

}  // namespace platform
