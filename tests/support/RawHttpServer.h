#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace deepshot::test {

// A loopback server that answers with exactly the bytes a test gives it, for the replies a real
// HTTP server library will not send: a cut chunked body, a reset connection, garbage instead of
// HTTP, a reply too slow for the client's time-out. Listens on `address` (any 127.x.y.z) at a
// free port; one connection at a time; every request it read is kept for the test to inspect.
class RawHttpServer {
  public:
    struct Reply {
        std::string bytes;
        int delayMs = 0;     // wait before answering
        bool reset = false;  // after the bytes, end the connection with a TCP reset
    };
    using Handler = std::function<Reply(const std::string& request)>;

    explicit RawHttpServer(Handler handler, const std::string& address = "127.0.0.1");
    ~RawHttpServer();
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    // "http://<address>:<port>".
    std::string baseUrl() const;
    int port() const { return _port; }
    // Requests read so far (head and body as sent).
    std::vector<std::string> requests() const;

    // "HTTP/1.1 <status>" with the headers given (each ending in CRLF) and the body, its length
    // stated.
    static std::string response(const std::string& status, const std::string& headers,
                                const std::string& body);

  private:
    void serve();
    void answer(int connection);

    Handler _handler;
    std::string _address;
    int _listener = -1;
    int _port = -1;
    std::atomic<bool> _stopping{false};
    mutable std::mutex _mutex;
    std::vector<std::string> _requests;
    std::thread _thread;
};

}  // namespace deepshot::test
