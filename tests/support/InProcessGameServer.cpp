/*
 * Runs a game server inside the test process, so a test can drive real HTTP while it controls the
 * clock. The constructor installs the routes, binds a free port and only then starts the thread
 * that listens; the destructor stops the server and joins that thread. Requests are handled off
 * the test's thread, which is why the time they share is atomic.
 */
#include "support/InProcessGameServer.h"

#include <chrono>
#include <stdexcept>

namespace deepshot::test {

server::ServerOptions InProcessGameServer::cheap() {
    server::ServerOptions options;
    options.hashLimits = server::PasswordHasher::minimum();
    options.workers = 16;
    return options;
}

InProcessGameServer::InProcessGameServer(server::Store& store, server::ServerOptions options,
                                         bool sandboxShop) {
    // Replaces a clock the caller may have put in the options. The lambda reads this object's time
    // on each call, so advance(60) shows in the next request.
    options.clock = [this] { return _now.load(); };
    _game = std::make_unique<server::GameServer>(store, options);
    _game->install(_server);
    // An idle keep-alive connection would hold stop() for its time-out.
    _server.set_keep_alive_max_count(1);
    // Port 0 lets the system choose; the checkout address below needs the chosen number.
    _port = server::GameServer::bind(_server, "127.0.0.1", 0);
    if (_port <= 0) throw std::runtime_error("cannot bind a loopback port");
    if (sandboxShop)
        _game->offerSandboxShop(server::GameServer::checkoutUrl(false, "127.0.0.1", _port));
    _thread = std::thread([this] { _server.listen_after_bind(); });
    // Polls until the accept loop runs, for 5 seconds at most.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!_server.is_running() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

InProcessGameServer::~InProcessGameServer() {
    _server.stop();
    if (_thread.joinable()) _thread.join();
}

httplib::Client InProcessGameServer::client() const {
    httplib::Client c("127.0.0.1", _port);
    c.set_keep_alive(false);
    return c;
}

namespace {
std::string bodyOf(const httplib::Result& r) {
    if (!r) return "<no reply>";
    if (r->status != 200) return "<status " + std::to_string(r->status) + ">";
    return r->body;
}
}  // namespace

std::string InProcessGameServer::post(const std::string& path, const std::string& form,
                                      const std::string& contentType) {
    return bodyOf(client().Post(path.c_str(), form, contentType.c_str()));
}

std::string InProcessGameServer::get(const std::string& path) {
    return bodyOf(client().Get(path.c_str()));
}

}  // namespace deepshot::test
