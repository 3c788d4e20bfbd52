/*
 * Connects the game's HTTP addresses to the store and the account service. install builds one
 * route table, registers a handler for each entry and then the catch-all answers, limits and
 * hooks, while bind opens the listening socket. A request runs through its member function, which
 * reads the form or path, asks _store or _accounts and writes a short text code or JSON.
 * Exceptions from the handlers end in one place, where they become a 503 or a 500.
 */
#include "server/http/GameServer.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <vector>

#include <sys/socket.h>

#include "server/accounts/ProgressFields.h"
#include "server/http/Replies.h"

namespace deepshot::server {

namespace {

constexpr const char* kJson = "application/json";
const std::string kGameData = "/yuenan/melq/gugeeng/v1.0.0";

using Handler = void (GameServer::*)(const httplib::Request&, httplib::Response&);

// The path is kept as plain text, because the catch-all compares it with the request's path; only
// install escapes it for the router.
struct Route {
    const char* method;
    std::string path;
    Handler handler;
};

}  // namespace

// _accounts is built from the member _options, not from the moved-from parameter, so _options must
// stay declared before _accounts in the class.
GameServer::GameServer(Store& store, ServerOptions options)
    : _store(store), _options(std::move(options)), _accounts(store, _options) {}

void GameServer::install(httplib::Server& server) {
    // Built once, on the first call, and shared by every GameServer: the entries hold member
    // function pointers and no object. Being static, the table can also be used by the catch-all
    // lambda without a capture.
    static const std::vector<Route> kRoutes = [] {
        std::vector<Route> routes = {
            {"GET", kGameData + "/time.php", &GameServer::time},
            {"GET", kGameData + "/denglu_flag.php", &GameServer::loginSwitch},
            {"GET", kGameData + "/gonggao.php", &GameServer::announcement},
            {"GET", "/tarnu/guge/suijiname.php", &GameServer::randomAccount},
            {"POST", "/tarnu/guge/get_acount.php", &GameServer::login},
            {"POST", "/tarnu/guge/zhuce.php", &GameServer::registration},
            {"POST", "/google/v1/gift.php", &GameServer::redeem},
            {"POST", "/google/v1/gift_hand.php", &GameServer::confirmRedeem},
            {"GET", "/index.php/index/Pondara/getconfig", &GameServer::payConfig},
        };
        // The four tables share one handler, which reads the number back out of the path.
        for (const char* index : {"0", "1", "2", "3"}) {
            routes.push_back({"GET", std::string("/yuenan/melq/guge/gailv") + index + ".php",
                              &GameServer::catchTables});
        }
        const std::string shop = "/index.php/index/pondara/";
        routes.push_back({"GET", shop + "checkout", &GameServer::checkout});
        routes.push_back({"GET", shop + "order", &GameServer::orderPage});
        routes.push_back({"POST", shop + "pay", &GameServer::payOrder});
        routes.push_back({"POST", shop + "cancel", &GameServer::cancelOrder});
        routes.push_back({"POST", shop + "credit", &GameServer::creditOrder});
        routes.push_back({"POST", shop + "pending", &GameServer::pendingOrders});
        for (const char* page : {"setok", "addvalue", "closewindows"}) {
            routes.push_back({"GET", std::string("/index.php/index/pondara/") + page,
                              &GameServer::paymentReturnPage});
        }
        return routes;
    }();
    for (const Route& route : kRoutes) {
        // The handlers keep a bare this, so the GameServer must outlive the HTTP server it was
        // installed on.
        auto handler = [this, h = route.handler](const httplib::Request& req,
                                                 httplib::Response& res) { (this->*h)(req, res); };
        // The router takes a regular expression: the paths' dots are literal.
        std::string pattern;
        // "/time.php" becomes "/time\.php"; unescaped, the dot would also match "/timeXphp".
        for (char c : route.path) pattern += c == '.' ? std::string("\\.") : std::string(1, c);
        if (std::string(route.method) == "GET") {
            server.Get(pattern, handler);
        } else {
            server.Post(pattern, handler);
        }
    }
    // Whatever no route took: a known path asked with the wrong method, or an unknown path.
    auto other = [](const httplib::Request& req, httplib::Response& res) {
        for (const Route& route : kRoutes) {
            if (req.path == route.path) {
                res.set_header("Allow", route.method);
                text(res, std::string("method not allowed: use ") + route.method + "\n", 405);
                return;
            }
        }
        text(res, "not found\n", 404);
    };
    // These must follow the real routes: the library tries patterns in the order they were added,
    // and ".*" matches everything.
    server.Get(".*", other);
    server.Post(".*", other);
    server.Put(".*", other);
    server.Patch(".*", other);
    server.Delete(".*", other);
    server.Options(".*", other);

    // No reply is served in parts: many overlapping ranges of one request would make the library
    // send a reply many times the request's size. The request is the library's own object,
    // handed over as const only for this hook.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        const_cast<httplib::Request&>(req).ranges.clear();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library calls this when it starts to listen and owns the pool it gets. The worker count
    // is copied into the lambda.
    server.new_task_queue = [workers = _options.workers] {
        return new httplib::ThreadPool(workers);
    };
    server.set_payload_max_length(_options.maxBodyBytes);
    server.set_read_timeout(_options.timeoutSeconds);
    server.set_write_timeout(_options.timeoutSeconds);
    server.set_keep_alive_timeout(_options.keepAliveSeconds);
    server.set_keep_alive_max_count(100);
    // Replies go out in more than one write; waiting to coalesce them costs a delayed ACK each.
    server.set_tcp_nodelay(true);
    // The library comes here for error statuses, including those it sets itself. A body that a
    // handler has written is kept; only an empty 413 or 400 gets a text.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413) {
            text(res, "request body too large\n", 413);
        } else if (res.status == 400) {
            text(res, "bad request\n", 400);
        }
    });
    server.set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
            std::string what = "unknown error";
            // Rethrowing is the way to sort an exception_ptr by type. A busy hasher is passing
            // load, so it gets a 503 with a retry hint and is not reported. Anything else is
            // reported with its message, while the client sees only "server error". What is not a
            // std::exception keeps the text "unknown error".
            try {
                std::rethrow_exception(error);
            } catch (const HashingBusy&) {
                res.set_header("Retry-After", "1");
                return text(res, "busy: try again in a moment\n", 503);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            reportFailure(_options, req.method + " " + req.path + " failed: " + firstLine(what));
            text(res, "server error\n", 500);
        });
    server.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        _accessLog.write(req.remote_addr, req.method, req.path, res.status);
    });
}

int GameServer::bind(httplib::Server& server, const std::string& host, int port) {
    int listening = -1;
    // The library does not hand out its listening socket, so this hook notes the descriptor while
    // the library creates it; the second listen call below needs it.
    server.set_socket_options([&listening](int sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    // The hook refers to a local variable of this function, so it must be replaced before the
    // function returns.
    server.set_socket_options(httplib::default_socket_options);
    // The library listens with a backlog of 5: a burst of connections would wait for SYN
    // retransmits. Listening again only changes the backlog; the kernel caps it at its own
    // net.core.somaxconn.
    if (bound <= 0 || listening < 0 || ::listen(listening, INT_MAX) != 0) return -1;
    return bound;
}

void GameServer::time(const httplib::Request&, httplib::Response& res) {
    text(res, std::to_string(_options.clock()));
}

void GameServer::loginSwitch(const httplib::Request&, httplib::Response& res) {
    // A switch that was never stored reads as "0".
    text(res, std::to_string(_store.switchValue("denglu_flag").value_or(0)));
}

void GameServer::announcement(const httplib::Request&, httplib::Response& res) {
    std::string body;
    // Title "News", content "Hi" and version 3 give "News-Hi-3". Without an announcement the body
    // stays empty.
    if (auto a = _store.latestAnnouncement())
        body = a->title + "-" + a->content + "-" + std::to_string(a->version);
    // A fifth field, whatever it holds, makes the game close: the operator's emergency stop.
    if (_store.switchValue("stop_clients").value_or(0) == 1) {
        // The stop mark must land in the fifth field whether or not there is an announcement:
        // "News-Hi-3" becomes "News-Hi-3--1", with an empty fourth field, and an empty body
        // becomes "----1", with four empty fields before the 1.
        if (body.empty()) body = "--";
        body += "--1";
    }
    text(res, body);
}

void GameServer::catchTables(const httplib::Request& req, httplib::Response& res) {
    // ".php" takes the last four characters, so the digit is the fifth from the end. The routes
    // admit only 0 to 3, so neither the index nor the subtraction needs a check.
    const int index = req.path[req.path.size() - 5] - '0';  // ".../gailvN.php"
    if (auto reply = _store.catchTables(index)) {
        text(res, *reply);
    } else {
        text(res, "no catch table " + std::to_string(index) + "\n", 404);
    }
}

void GameServer::randomAccount(const httplib::Request& req, httplib::Response& res) {
    auto credentials = _accounts.randomAccount(req.remote_addr);
    // A refusal is the bare text "3", as in login and registration; success is a JSON object in
    // which "user_id1" carries the password.
    if (!credentials) return text(res, "3");
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("user_id");
    json.String(credentials->userId.c_str());
    json.Key("user_id1");
    json.String(credentials->password.c_str());
    json.EndObject();
    res.set_content(buffer.GetString(), kJson);
}

void GameServer::login(const httplib::Request& req, httplib::Response& res) {
    // formOf is given res too, so when it turns a form down the handler just leaves without
    // writing over the reply.
    auto form = formOf(req, res, {"userid", "userpwd"});
    if (!form) return;
    Account account;
    // Each failure answers with its own digit and returns; only Ok goes on, so account is read
    // only after a successful login.
    switch (_accounts.login(req.remote_addr, form->at("userid"), form->at("userpwd"), &account)) {
        case AccountService::Login::NoAccount:
            return text(res, "1");
        case AccountService::Login::WrongPassword:
            return text(res, "2");
        case AccountService::Login::Refused:
            return text(res, "3");
        case AccountService::Login::Ok:
            break;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("username");
    // Passing the length writes the whole name, even if it held a zero byte.
    json.String(account.userId.data(), static_cast<rapidjson::SizeType>(account.userId.size()));
    for (const char* field : kProgressFields) {
        auto it = account.progress.find(field);
        // A progress field the account does not have is left out of the reply, not sent as 0. The
        // order is that of kProgressFields.
        if (it == account.progress.end()) continue;
        json.Key(field);
        json.Int64(it->second);
    }
    json.EndObject();
    res.set_content(buffer.GetString(), kJson);
}

void GameServer::registration(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"userid", "userpwd"});
    if (!form) return;
    // Here "0" means success and "1" a name already taken, so the digits do not mean the same as
    // in login, where "1" is a missing account.
    switch (_accounts.registerAccount(req.remote_addr, form->at("userid"), form->at("userpwd"))) {
        case AccountService::Registration::Ok:
            return text(res, "0");
        case AccountService::Registration::Taken:
            return text(res, "1");
        case AccountService::Registration::Refused:
            return text(res, "3");
    }
}

void GameServer::redeem(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"code", "userid", "userpwd"});
    if (!form) return;
    auto result = _accounts.redeem(req.remote_addr, form->at("code"), form->at("userid"),
                                   form->at("userpwd"));
    // Success is the bare number, and every failure is the same word, so the reply does not tell a
    // wrong code from a wrong password.
    text(res, result ? std::to_string(*result) : "error");
}

void GameServer::confirmRedeem(const httplib::Request& req, httplib::Response& res) {
    auto form = formOf(req, res, {"code", "userid", "userpwd"});
    if (!form) return;
    bool ok = _accounts.confirm(req.remote_addr, form->at("code"), form->at("userid"),
                                form->at("userpwd"));
    text(res, ok ? "ok" : "error");
}

void GameServer::payConfig(const httplib::Request&, httplib::Response& res) {
    // Collecting the entries by name lets the sandbox replace the stored "bp" and "ml" below,
    // while "google" and "openurl" stay as stored.
    std::map<std::string, ShopEntry> entries;
    for (auto& entry : _store.shopEntries()) entries[entry.name] = entry;
    if (!_sandboxCheckout.empty()) {
        for (const char* provider : {"bp", "ml"})
            entries[provider] = {provider, 1, _sandboxCheckout};
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    for (const char* name : {"google", "bp", "ml", "openurl"}) {
        // The lookup creates a default entry for a name the store lacks, so the reply has all four
        // objects in this order.
        const ShopEntry& entry = entries[name];
        json.Key(name);
        json.StartObject();
        json.Key("start");
        json.Int(entry.start);
        json.Key("url");
        json.String(entry.url.data(), static_cast<rapidjson::SizeType>(entry.url.size()));
        json.EndObject();
    }
    json.EndObject();
    res.set_content(buffer.GetString(), kJson);
}

void GameServer::paymentReturnPage(const httplib::Request&, httplib::Response& res) {
    // The game's web view catches these addresses before loading them; a browser that does load
    // one learns that nothing was paid or credited here.
    res.set_content(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Deepshot</title></head>"
        "<body><p>This server takes no payments and credits nothing. You may close this page."
        "</p></body></html>\n",
        "text/html; charset=utf-8");
}

}  // namespace deepshot::server
