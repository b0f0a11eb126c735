#pragma once
// A web server on 127.0.0.1 for tests. Add handlers to `server`, then Start(). It stops by itself after
// its lifetime, so a test that hangs cannot keep it (or the port) alive.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
 public:
  explicit LoopbackServer(double lifetimeSeconds = 30) : lifetime_(lifetimeSeconds) {}
  ~LoopbackServer() { Stop(); }

  void Start() {
    port_ = server.bind_to_any_port("127.0.0.1");
    listener_ = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    watchdog_ = std::thread([this] {
      std::unique_lock<std::mutex> lock(mutex_);
      cv_.wait_for(lock, std::chrono::duration<double>(lifetime_), [this] { return stopping_; });
      server.stop();
    });
  }
  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    cv_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    server.stop();
    if (listener_.joinable()) listener_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

  httplib::Server server;

 private:
  double lifetime_;
  int port_ = 0;
  std::thread listener_, watchdog_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

// A port on this machine with nothing listening (a collector that is down).
inline int ClosedPort() {
  httplib::Server probe;
  int port = probe.bind_to_any_port("127.0.0.1");
  return port;  // released when `probe` goes
}

}  // namespace testsupport
