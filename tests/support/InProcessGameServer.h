#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "server/http/GameServer.h"
#include "server/store/Store.h"

namespace deepshot::test {

// The reference server's routes on 127.0.0.1 at a free port, in this process, on a store the
// test owns. Its clock is the test's (starting at a fixed time and moved by advance) and its
// password hashes use libsodium's cheapest limits, so tests may hash freely. With sandboxShop it
// offers its own checkout as the web shop's providers.
class InProcessGameServer {
  public:
    explicit InProcessGameServer(server::Store& store, server::ServerOptions options = cheap(),
                                 bool sandboxShop = false);
    ~InProcessGameServer();
    InProcessGameServer(const InProcessGameServer&) = delete;
    InProcessGameServer& operator=(const InProcessGameServer&) = delete;

    static server::ServerOptions cheap();
    static constexpr int64_t kStartTime = 1767225600;  // 2026-01-01T00:00:00Z

    int port() const { return _port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    httplib::Client client() const;
    void advance(int64_t seconds) { _now += seconds; }
    int64_t now() const { return _now; }

    // POSTs a form body; the reply body, or "<status N>" when the status is not 200.
    std::string post(const std::string& path, const std::string& form,
                     const std::string& contentType = "application/x-www-form-urlencoded");
    std::string get(const std::string& path);

  private:
    std::atomic<int64_t> _now{kStartTime};
    std::unique_ptr<server::GameServer> _game;
    httplib::Server _server;
    int _port = -1;
    std::thread _thread;
};

}  // namespace deepshot::test
