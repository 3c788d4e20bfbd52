// The reference server's whole request handling: the input is what a client sends on one
// connection (one or more HTTP requests: method, path, headers, body), read by the HTTP library
// from memory and answered by the installed routes, with a fresh in-memory SQLite store each
// time that holds what an operator sets up (an announcement, catch tables, the shop, a code).
// Behind a socket every exception of a handler becomes a 500; here it escapes and is a finding.
#include <httplib.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "../FuzzTarget.h"
#include "server/accounts/PasswordHasher.h"
#include "server/content/CatchTables.h"
#include "server/http/GameServer.h"
#include "server/store/SqliteStore.h"

namespace {

using namespace deepshot::server;

// A connection whose client has sent `data` and reads nothing back.
class MemoryConnection : public httplib::Stream {
  public:
    MemoryConnection(const uint8_t* data, size_t size)
        : _data(reinterpret_cast<const char*>(data)), _size(size) {}

    bool is_readable() const override { return _at < _size; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, _size - _at);
        std::memcpy(ptr, _data + _at, n);
        _at += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char*, size_t size) override { return static_cast<ssize_t>(size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

    size_t consumed() const { return _at; }

  private:
    const char* _data;
    size_t _size;
    size_t _at = 0;
};

// The HTTP library's server, asked to handle a connection's requests without a socket.
class MemoryServer : public httplib::Server {
  public:
    // False when the connection is closed or a request could not be read.
    bool serveOne(MemoryConnection& connection) {
        bool closed = false;
        const bool ok = process_request(connection, false, closed, [](httplib::Request& req) {
            req.remote_addr = "127.0.0.1";
        });
        return ok && !closed;
    }
};

ServerOptions fuzzOptions() {
    ServerOptions options;
    options.hashLimits = PasswordHasher::minimum();
    options.clock = [] { return int64_t{1800000000}; };
    options.errorLog = [](const std::string&) {};
    return options;
}

void setUp(Store& store) {
    store.addAnnouncement("News", "first line#second line");
    store.setSwitch("denglu_flag", 1);
    std::string numbers;
    for (int i = 0; i < 66; ++i) numbers += "50 ";
    std::string error;
    store.setCatchTables(0, catchTablesReply(numbers + "10 20 30", &error).value());
    store.setShopEntry({"google", 1, "https://pay.example/start"});
    RedeemCode code;
    code.code = "GIFT2000";
    code.result = 2000;
    code.usesLeft = 2;
    store.addCode(code);
}

}  // namespace

DEEPSHOT_FUZZ_TARGET(server_requests) {
    SqliteStore store(":memory:");
    setUp(store);
    GameServer game(store, fuzzOptions());
    game.accessLog().open("/dev/null");
    MemoryServer server;
    game.install(server);
    // An exception is a finding: on an in-memory store not even the database fails.
    server.set_exception_handler([](const httplib::Request&, httplib::Response&,
                                    std::exception_ptr error) { std::rethrow_exception(error); });
    MemoryConnection connection(data, size);
    // A kept-alive connection: request after request until it ends, closes or stops moving.
    for (int request = 0; request < 16 && connection.is_readable(); ++request) {
        const size_t before = connection.consumed();
        if (!server.serveOne(connection) || connection.consumed() == before) break;
    }
}
