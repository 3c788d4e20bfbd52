/*
 * Runs an HTTP server on a background thread for as long as the object lives, and can find a port
 * for connections meant to fail. The port is bound before the thread starts, so it is known as
 * soon as the constructor returns.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace deepshot::test {

LoopbackHttpServer::LoopbackHttpServer() {
    // One request per connection: an idle keep-alive connection would hold stop() for seconds.
    _server.set_keep_alive_max_count(1);
    _server.set_keep_alive_timeout(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    if (_port <= 0) throw std::runtime_error("cannot bind a loopback port");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Returning only once the loop runs lets a destructor that follows at once stop it; otherwise
    // join() could wait on a loop that starts after stop().
    while (!_server.is_running() && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    _server.stop();
    if (_thread.joinable()) _thread.join();
}

std::string LoopbackHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

// Binding to port 0 makes the kernel choose a free port, and getsockname reads back which one. The
// socket never listens. Returns -1 when any of these calls fails.
int LoopbackHttpServer::unusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
        // The port comes back in network byte order.
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

}  // namespace deepshot::test
