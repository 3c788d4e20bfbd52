#pragma once

#include <httplib.h>

#include <string>

#include "server/accounts/AccountService.h"
#include "server/http/AccessLog.h"
#include "server/http/ServerOptions.h"
#include "server/store/Store.h"

namespace deepshot::server {

// Every request the game makes, answered from one store: the game-data server (time, feature
// switch, announcement, catch tables), the account server (accounts, redeem codes) and the web
// shop (payment configuration, and plain pages for the payment pages' return addresses). The
// game's three base addresses may all name this one server. Each reply is exactly what the
// game's reader expects; a wrong method is 405, an unknown path 404, a bad form 400, a body over
// the limit 413, a failure of the store 500, and the server goes on.
class GameServer {
  public:
    GameServer(Store& store, ServerOptions options = {});

    // Adds the routes, limits, time-outs and handlers to an HTTP or HTTPS server.
    void install(httplib::Server& server);
    // Binds server to host:port (0: a free port) with the system's listen backlog; the port, or
    // -1 when it cannot.
    static int bind(httplib::Server& server, const std::string& host, int port);
    // Requests are logged there once opened.
    AccessLog& accessLog() { return _accessLog; }

  private:
    void time(const httplib::Request& req, httplib::Response& res);
    void loginSwitch(const httplib::Request& req, httplib::Response& res);
    void announcement(const httplib::Request& req, httplib::Response& res);
    void catchTables(const httplib::Request& req, httplib::Response& res);
    void randomAccount(const httplib::Request& req, httplib::Response& res);
    void login(const httplib::Request& req, httplib::Response& res);
    void registration(const httplib::Request& req, httplib::Response& res);
    void redeem(const httplib::Request& req, httplib::Response& res);
    void confirmRedeem(const httplib::Request& req, httplib::Response& res);
    void payConfig(const httplib::Request& req, httplib::Response& res);
    void paymentReturnPage(const httplib::Request& req, httplib::Response& res);

    Store& _store;
    ServerOptions _options;
    AccountService _accounts;
    AccessLog _accessLog;
};

}  // namespace deepshot::server
