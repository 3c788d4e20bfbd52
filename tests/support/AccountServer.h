#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/GameFixture.h"
#include "support/LoopbackHttpServer.h"
#include "tide/services/HttpClient.h"
#include "tide/services/Settings.h"

namespace deepshot::test {

// The account server's paths, as the game asks for them.
namespace account_paths {
constexpr const char* kLogin = "/tarnu/guge/get_acount.php";
constexpr const char* kRandom = "/tarnu/guge/suijiname.php";
constexpr const char* kRegister = "/tarnu/guge/zhuce.php";
constexpr const char* kRedeem = "/google/v1/gift.php";
constexpr const char* kConfirm = "/google/v1/gift_hand.php";
}  // namespace account_paths

// A scripted account server on loopback: each path answers with the status and body set for it
// and remembers the decoded form fields of every request it got.
class ScriptedAccountServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    using Form = std::map<std::string, std::string>;

    ScriptedAccountServer() {
        tide::Settings::getInstance()->set("account_server", http.baseUrl());
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(_mutex);
            Form form;
            httplib::Params params = req.params;
            // The confirmation says JSON in its header but sends a form, as the game always has.
            if (params.empty() && !req.body.empty())
                httplib::detail::parse_query_text(req.body, params);
            for (const auto& [key, value] : params) form[key] = value;
            _requests[req.path].push_back(form);
            const Reply reply = _replies[req.path];
            res.status = reply.status;
            res.set_content(reply.body, "text/plain");
        };
        http.server().Get(".*", handler);
        http.server().Post(".*", handler);
    }
    ~ScriptedAccountServer() { tide::Settings::getInstance()->reset(); }

    void reply(const std::string& path, std::string body, int status = 200) {
        std::lock_guard<std::mutex> lock(_mutex);
        _replies[path] = Reply{status, std::move(body)};
    }
    std::vector<Form> requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests[path];
    }
    void forget() {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.clear();
    }

    LoopbackHttpServer http;

  private:
    std::mutex _mutex;
    std::map<std::string, Reply> _replies;
    std::map<std::string, std::vector<Form>> _requests;
};

// Runs frames until every reply handler has run (the client hands them to the frame loop).
inline bool waitForReplies(tide::HeadlessDriver& driver) {
    for (int i = 0; i < 500 && tide::HttpClient::getInstance()->pendingRequests() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        driver.step();
    }
    return tide::HttpClient::getInstance()->pendingRequests() == 0;
}

}  // namespace deepshot::test
