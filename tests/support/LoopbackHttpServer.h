#pragma once

#include <httplib.h>

#include <string>
#include <thread>

namespace deepshot::test {

// A real HTTP server on 127.0.0.1 at a free port, for tests of the game's server traffic. Add
// routes through server() before or after start; the server stops when the fixture is destroyed.
class LoopbackHttpServer {
  public:
    LoopbackHttpServer();  // listening once constructed
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return _server; }
    int port() const { return _port; }
    // "http://127.0.0.1:<port>", the form a server's base address takes in the settings.
    std::string baseUrl() const;

    // A loopback port nobody listens on (bound, then released), for refused connections.
    static int unusedPort();

  private:
    httplib::Server _server;
    int _port = -1;
    std::thread _thread;
};

}  // namespace deepshot::test
