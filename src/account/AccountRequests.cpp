/*
 * Builds and sends the account server's requests, and tells a late reply whether its screen is
 * still there. Both post and get go through secretRequest, which returns a request only after the
 * full address has passed the secret check, and then through send, which turns the response into a
 * flag and a body for the handler. ReplyToken stands apart from this path: the handler itself has
 * to call the watcher before it touches its node.
 */
#include "account/AccountRequests.h"

#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "tide/base/Log.h"
#include "tide/scene/Node.h"
#include "tide/services/HttpAddress.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"
#include "tide/services/Settings.h"

namespace AccountRequests {

namespace {

constexpr const char* kAccountServer = "account_server";

void send(tide::HttpRequest* request, Handler handler) {
    // The handler is captured by value, so the callback owns its copy after post or get returns.
    // It runs for failures too, with ok false.
    request->setResponseCallback([handler](tide::HttpClient*, tide::HttpResponse* response) {
        std::string body;
        const bool ok = StaticFunc::replyBody(response, &body);
        handler(ok, body);
    });
    tide::HttpClient::getInstance()->send(request);
}

// A request to `path`, or null (logged) when its address may not carry a secret.
tide::HttpRequest* secretRequest(const std::string& path, tide::HttpRequest::Type type) {
    const std::string url = accountUrl(path);
    if (url.empty()) {
        tide::log("account: %s not sent: no account server is set", path.c_str());
        return nullptr;
    }
    if (!tide::HttpAddress::secretMayGoTo(url)) {
        tide::log("account: %s refused: a password goes only to https or to this machine",
                  path.c_str());
        return nullptr;
    }
    tide::HttpRequest* request = tide::HttpRequest::create();
    // The address that was checked, not the setting read again when the client sends.
    request->setUrl(url);
    request->setCarriesSecret(true);
    request->setRequestType(type);
    return request;
}

}  // namespace

std::string accountUrl(const std::string& path) {
    const std::string base = tide::Settings::getInstance()->baseUrl(kAccountServer);
    // An empty base must not become a bare path, because secretRequest takes an empty result to
    // mean no server. The parts are joined as they are, with no slash added.
    return base.empty() ? std::string() : base + path;
}

bool post(const std::string& path, const Fields& fields, Handler handler,
          const std::vector<std::string>& headers) {
    tide::HttpRequest* request = secretRequest(path, tide::HttpRequest::Type::POST);
    // The handler will never run after this return, so the caller has to report the refusal
    // itself.
    if (!request) return false;
    request->setTag("POST test");
    if (!headers.empty()) request->setHeaders(headers);
    const std::string body = tide::HttpRequest::formEncode(fields);
    request->setRequestData(body.data(), body.size());
    send(request, std::move(handler));
    return true;
}

bool get(const std::string& path, Handler handler) {
    tide::HttpRequest* request = secretRequest(path, tide::HttpRequest::Type::GET);
    if (!request) return false;
    send(request, std::move(handler));
    return true;
}

Fields storedCredentials() {
    const std::string id = PlayerPrefs::getString("user_id");
    if (id.empty()) return {};
    return {{"userid", id}, {"userpwd", PlayerPrefs::getString("user_pwd")}};
}

std::function<bool()> ReplyToken::watch(tide::Node* node) const {
    // A weak pointer lets the count fall to zero when the screen dies. A copy of the token shares
    // the count, so one that outlives the screen would keep the watcher trusting a dead node.
    std::weak_ptr<int> alive = _alive;
    // The expiry test must come first: it short-circuits, so a destroyed node is not dereferenced.
    return [alive, node] { return !alive.expired() && node->isRunning(); };
}

}  // namespace AccountRequests
