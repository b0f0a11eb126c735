// The network module: HTTP and TLS for HttpClient, loaded on the first request (see HttpExchange.h).
#include "platform/HttpExchange.h"

#include <httplib.h>

#include <cstdlib>
#include <exception>

namespace {

// Adapts one httplib client, bound to one origin, to HttpExchange. Both verbs run through Answer,
// so a transport error or a standard exception comes back as text in the answer.
class LibraryExchange final : public platform::HttpExchange {
 public:
  explicit LibraryExchange(const platform::HttpExchangeSetup& s) : client_(s.origin) {
    client_.set_connection_timeout(s.timeoutSeconds, 0);
    client_.set_read_timeout(s.timeoutSeconds, 0);
    // A redirect is handed back with its status and Location instead of being followed, which
    // leaves the decision to the caller.
    client_.set_follow_location(false);
    if (s.verifyServer) {
      client_.enable_server_certificate_verification(true);
      client_.set_ca_cert_path(s.caFile.c_str());
    }
  }

  platform::HttpExchangeAnswer Get(const std::string& path, const Accept& accept, const Keep& keep) override {
    return Answer([&] {
      auto headers = [&](const httplib::Response& head) {
        // Stays empty when there is no Content-Length, so `accept` can tell an unknown size from a
        // size of 0.
        std::optional<uint64_t> declared;
        if (head.has_header("Content-Length"))
          declared = std::strtoull(head.get_header_value("Content-Length").c_str(), nullptr, 10);
        return accept(declared);
      };
      // A false from `keep`, as from `accept` above, makes httplib cancel the transfer, and Answer
      // then reports an error.
      auto body = [&](const char* data, size_t length) { return keep(data, length); };
      return client_.Get(path.c_str(), httplib::Headers{}, headers, body);
    });
  }

  platform::HttpExchangeAnswer Post(const std::string& path, const std::string& body, const std::string& type) override {
    return Answer([&] { return client_.Post(path.c_str(), body, type.c_str()); });
  }

  void Stop() override { client_.stop(); }

 private:
  template <typename Send>
  platform::HttpExchangeAnswer Answer(Send send) {
    platform::HttpExchangeAnswer a;
    try {
      httplib::Result res = send();
      // No result means the exchange did not complete. A 404 does give a result, so it counts as
      // answered.
      if (!res) {
        a.error = httplib::to_string(res.error());
        return a;
      }
      a.answered = true;
      a.status = res->status;
      if (res->has_header("Location")) a.location = res->get_header_value("Location");
      a.body = std::move(res->body);
    } catch (const std::exception& e) {
      a.error = e.what();
    }
    return a;
  }

  httplib::Client client_;
};

}  // namespace

// C linkage keeps the name unmangled and default visibility exports it, so it can be looked up by
// name in the loaded module. The caller owns the returned object.
extern "C" __attribute__((visibility("default"))) platform::HttpExchange* tidemerge_make_http_exchange(
    const platform::HttpExchangeSetup& setup) {
  return new LibraryExchange(setup);
}
