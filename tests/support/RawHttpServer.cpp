/*
 * Accepts connections on one background thread, reads each request, stores it and sends back the
 * bytes the handler chose. The handler runs on that thread, so a slow reply holds up the next
 * connection. Waits are cut into short steps that check the stop flag, which lets the destructor
 * join the thread soon after setting it.
 */
#include "support/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace deepshot::test {

RawHttpServer::RawHttpServer(Handler handler, const std::string& address)
    : _handler(std::move(handler)), _address(address) {
    // Close-on-exec keeps programs that the test starts from inheriting the socket and holding the
    // port open.
    _listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, address.c_str(), &addr.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + address);
    socklen_t len = sizeof addr;
    if (::bind(_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(_listener, 16) != 0 ||
        ::getsockname(_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(_listener);
        throw std::runtime_error("cannot listen on " + address);
    }
    // The address was bound with port 0, so the real port is known only after getsockname. It is
    // stored before the thread starts.
    _port = ntohs(addr.sin_port);
    _thread = std::thread([this] { serve(); });
}

RawHttpServer::~RawHttpServer() {
    _stopping = true;
    if (_thread.joinable()) _thread.join();
    ::close(_listener);
}

std::string RawHttpServer::baseUrl() const {
    return "http://" + _address + ":" + std::to_string(_port);
}

// Returns a copy under the lock, because the server thread may be adding to the list at the same
// time.
std::vector<std::string> RawHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::string RawHttpServer::response(const std::string& status, const std::string& headers,
                                    const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
           body;
}

void RawHttpServer::serve() {
    while (!_stopping) {
        pollfd p{_listener, POLLIN, 0};
        // Waits at most 50 ms for a client, so the loop sees the stop flag even when nobody
        // connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        const int connection = ::accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        answer(connection);
    }
}

void RawHttpServer::answer(int connection) {
    // The head, then as much body as Content-Length says.
    std::string request;
    char buffer[4096];
    // npos means that the end of the head has not been seen yet, so the full size is unknown.
    size_t wanted = std::string::npos;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_stopping && std::chrono::steady_clock::now() < deadline) {
        if (wanted != std::string::npos && request.size() >= wanted) break;
        pollfd p{connection, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
        const size_t headEnd = request.find("\r\n\r\n");
        if (wanted == std::string::npos && headEnd != std::string::npos) {
            size_t length = 0;
            const size_t field = request.find("Content-Length: ");
            if (field != std::string::npos && field < headEnd)
                length = std::strtoul(request.c_str() + field + 16, nullptr, 10);
            // Head, the 4 bytes of the blank line, then the body: a head ending at 60 with a
            // length of 5 gives 69. The 16 above is the length of "Content-Length: ".
            wanted = headEnd + 4 + length;
        }
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Stored before the handler runs, even when the request was cut short by a close or the 5
        // second limit. The lock is already released when the handler is called, so the handler
        // may call requests().
        _requests.push_back(request);
    }
    const Reply reply = _handler(request);
    // Sleeps in 10 ms steps, so a delay of 25 takes three steps, about 30 ms. Stopping cuts the
    // wait short, but the reply is still sent.
    for (int waited = 0; waited < reply.delayMs && !_stopping; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    size_t sent = 0;
    while (sent < reply.bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished
        // client into an error instead of a SIGPIPE that would end the test program.
        const ssize_t n =
            ::send(connection, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    if (reply.reset) {
        // Lingering switched on with a time of zero makes close() send a reset instead of a normal
        // end.
        linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else {
        ::shutdown(connection, SHUT_WR);
        // Let the client read to the end before the socket goes.
        pollfd p{connection, POLLIN, 0};
        // Also reads off leftover input, since closing with unread data can send a reset and lose
        // the reply. Ends when the client closes, on an error, or after one second of silence.
        while (::poll(&p, 1, 1000) > 0 && ::recv(connection, buffer, sizeof buffer, 0) > 0) {
        }
    }
    ::close(connection);
}

}  // namespace deepshot::test
