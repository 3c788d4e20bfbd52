#include "server/http/ServeCommand.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "server/base/Arguments.h"
#include "server/base/Text.h"
#include "server/http/GameServer.h"
#include "server/http/TlsPolicy.h"
#include "server/store/Store.h"

namespace deepshot::server {

namespace {

// How long a stop waits for the requests in flight.
constexpr int kStopDeadlineSeconds = 5;

// Returns the exit status for bad usage, so a caller can report and leave in one statement.
int badOption(const std::string& message) {
    std::fprintf(stderr, "deepshot-server: %s\n", message.c_str());
    return 2;
}

// HOST:PORT, or [IPV6]:PORT.
bool splitListen(const std::string& listen, std::string* host, int* port) {
    // The last colon separates, since an IPv6 host has colons of its own: "[::1]:8080" gives
    // "[::1]" and 8080, and the brackets come off below. ":8080" is refused for want of a host.
    size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    *host = listen.substr(0, colon);
    if (host->size() > 2 && host->front() == '[' && host->back() == ']')
        *host = host->substr(1, host->size() - 2);
    // The host is already written here, so callers must ignore it when the result is false.
    auto p = parseInteger(listen.substr(colon + 1), 0, 65535);
    if (!p) return false;
    *port = static_cast<int>(*p);
    return true;
}

// Written beside the target and renamed, so a reader never sees half a number.
bool writePortFile(const std::string& path, int port) {
    // The same directory means the same file system, which rename needs to replace the target in
    // one step.
    std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << port << "\n";
        if (!out.good()) return false;
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

// Judges the text alone and resolves no names, so another name for this machine counts as not
// loopback.
bool isLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

int runServeCommand(const std::vector<std::string>& args, const ServerOptions& options) {
    std::string error;
    Arguments a = Arguments::parse(args, &error);
    if (!error.empty()) return badOption(error);
    if (a.words().size() != 1 || a.words()[0] != "serve")
        return badOption(
            "usage: serve --db URI --listen HOST:PORT [--tls-cert PEM --tls-key PEM]"
            " [--port-file F] [--access-log F] [--sandbox-shop on|BASE-URL]");
    for (const auto& name : a.unknownOptions(
             {"db", "listen", "tls-cert", "tls-key", "port-file", "access-log", "sandbox-shop"}))
        return badOption("unknown option --" + name);
    std::string host;
    int port = 0;
    const std::string listen = a.option("listen").value_or("127.0.0.1:8080");
    if (!splitListen(listen, &host, &port))
        return badOption("--listen takes HOST:PORT, not \"" + listen + "\"");
    auto cert = a.option("tls-cert"), key = a.option("tls-key");
    if (cert.has_value() != key.has_value())
        return badOption("--tls-cert and --tls-key go together");
    const bool tls = cert.has_value();
    if (!tls && !isLoopbackHost(host))
        return badOption(
            "plain HTTP is served on loopback addresses only; give --tls-cert and "
            "--tls-key to listen on " +
            host);

    // The sandbox provider's address: the listening one ("on"), or the base address the game
    // reaches this server at (behind a proxy, say).
    const auto sandbox = a.option("sandbox-shop");
    if (sandbox && *sandbox != "on" &&
        !((sandbox->rfind("https://", 0) == 0 || sandbox->rfind("http://", 0) == 0) &&
          isCleanText(*sandbox, 10, 500) && sandbox->find_first_of(" ?#") == std::string::npos))
        return badOption(
            "--sandbox-shop takes on or an http(s) base address such as "
            "https://shop.example, not \"" +
            *sandbox + "\"");

    std::unique_ptr<Store> store;
    try {
        store = openStore(a.option("db").value_or(defaultStoreUri()));
    } catch (const StoreError& e) {
        std::fprintf(stderr, "deepshot-server: %s\n", e.what());
        return 1;
    }
    GameServer game(*store, options);
    if (auto log = a.option("access-log"); log && !game.accessLog().open(*log)) {
        std::fprintf(stderr, "deepshot-server: cannot open the access log %s\n", log->c_str());
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    if (tls) {
        auto secure = std::make_unique<httplib::SSLServer>(cert->c_str(), key->c_str());
        if (!secure->is_valid())
            return badOption("cannot use the certificate " + *cert + " with the key " + *key);
        if (!applyTlsPolicy(secure->ssl_context())) {
            std::fprintf(stderr, "deepshot-server: the TLS library refuses the cipher settings\n");
            return 1;
        }
        server = std::move(secure);
    } else {
        server = std::make_unique<httplib::Server>();
    }
    game.install(*server);

    // Signals are taken by one thread, so the server's own threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    const int bound = GameServer::bind(*server, host, port);
    if (bound <= 0) {
        std::fprintf(stderr, "deepshot-server: cannot listen on %s\n", listen.c_str());
        return 1;
    }
    if (sandbox) {
        std::string base = *sandbox;
        while (!base.empty() && base.back() == '/') base.pop_back();
        game.offerSandboxShop(*sandbox == "on" ? GameServer::checkoutUrl(tls, host, bound)
                                               : base + "/index.php/index/pondara/checkout");
    }
    if (auto file = a.option("port-file"); file && !writePortFile(*file, bound)) {
        std::fprintf(stderr, "deepshot-server: cannot write the port file %s\n", file->c_str());
        return 1;
    }
    std::fprintf(stderr, "deepshot-server: listening on %s://%s:%d\n", tls ? "https" : "http",
                 host.c_str(), bound);

    std::atomic<bool> finished{false};
    std::thread stopper([&] {
        for (int signal = 0; sigwait(&signals, &signal) == 0;) {
            // SIGHUP: the access log was rotated (or is to be); the next line goes to a new file.
            if (signal == SIGHUP) {
                if (!game.accessLog().reopen())
                    std::fprintf(stderr, "deepshot-server: cannot reopen the access log\n");
                continue;
            }
            break;
        }
        server->stop();
        if (finished) return;  // the server ended by itself
        // The workers finish the requests in flight. A client that keeps its request open (a
        // byte at a time, each within the read time limit) would hold the stop for as long as
        // it likes, so the stop has a deadline, and a second signal ends the server at once.
        // What was committed is on disk; the open requests were answered nothing.
        timespec deadline{kStopDeadlineSeconds, 0};
        int again;
        do {
            again = sigtimedwait(&signals, nullptr, &deadline);
        } while (again == SIGHUP);
        if (finished) return;
        std::fprintf(stderr, "deepshot-server: stopped, closing the connections still open\n");
        std::_Exit(0);
    });
    const bool clean = server->listen_after_bind();
    finished = true;
    pthread_kill(stopper.native_handle(), SIGTERM);  // ends the stopper's wait, whichever it is in
    stopper.join();
    std::fprintf(stderr, "deepshot-server: stopped\n");
    return clean ? 0 : 1;
}

}  // namespace deepshot::server
