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
// shop (payment configuration, the sandbox provider's checkout and orders, and plain pages for
// the payment pages' return addresses). The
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
    // Names this server's own checkout page (an absolute address ending in
    // "/index.php/index/pondara/checkout") as the web shop's providers "bp" and "ml", and opens
    // it; without it the checkout is closed and the stored shop entries are served as they are.
    // Called before the server listens.
    void offerSandboxShop(const std::string& checkoutUrl) { _sandboxCheckout = checkoutUrl; }
    // The checkout address of a server reached at scheme://host:port.
    static std::string checkoutUrl(bool tls, const std::string& host, int port);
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
    // GameServerShop.cpp: the sandbox provider.
    void checkout(const httplib::Request& req, httplib::Response& res);
    void orderPage(const httplib::Request& req, httplib::Response& res);
    void payOrder(const httplib::Request& req, httplib::Response& res);
    void cancelOrder(const httplib::Request& req, httplib::Response& res);
    void creditOrder(const httplib::Request& req, httplib::Response& res);
    void pendingOrders(const httplib::Request& req, httplib::Response& res);

    Store& _store;
    ServerOptions _options;
    AccountService _accounts;
    AccessLog _accessLog;
    std::string _sandboxCheckout;
};

}  // namespace deepshot::server
