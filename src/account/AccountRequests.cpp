/*
 * Builds form POSTs and plain GETs for one configured server and turns each response into one
 * handler call. A POST marked as carrying a password has its whole address built and checked
 * first, and ends there if the check fails; other requests name only the server setting and the
 * path. Both kinds then go through the same send step, which reduces the response to a success
 * flag and a body. Since a reply can arrive after its screen is gone, the caller wraps its handler
 * with a watcher from the screen's token.
 */
#include "account/AccountRequests.h"

#include <algorithm>
#include <cctype>

#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "tide/base/Log.h"
#include "tide/scene/Node.h"
#include "tide/services/HttpClient.h"
#include "tide/services/HttpRequest.h"
#include "tide/services/HttpResponse.h"
#include "tide/services/Settings.h"

namespace AccountRequests {

namespace {

constexpr const char* kAccountServer = "account_server";

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 0x7F can be.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void send(tide::HttpRequest* request, Handler handler) {
    request->setResponseCallback([handler](tide::HttpClient*, tide::HttpResponse* response) {
        std::string body;
        const bool ok = StaticFunc::replyBody(response, &body);
        // The handler is called on failure too, so it must test `ok` before it reads the body.
        handler(ok, body);
    });
    tide::HttpClient::getInstance()->send(request);
}

}  // namespace

bool passwordAddressAllowed(const std::string& url) {
    const std::string u = lower(url);
    if (u.rfind("https://", 0) == 0) return u.size() > 8;
    if (u.rfind("http://", 0) != 0) return false;
    const std::string rest = u.substr(7);
    // The host ends at the port, the path, a query or a fragment; user info ("a@b") would hide
    // the real host, so an '@' anywhere before the path refuses the address.
    const size_t end = rest.find_first_of("/?#");
    const std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) return false;
    std::string host = authority;
    // The IPv6 form has colons of its own, so it must be handled before the split at the first
    // colon. "[::1]:8080" leaves ":8080" and passes; "[::1].x" leaves ".x" and is refused.
    if (host.rfind("[::1]", 0) == 0) {
        host = host.substr(5);
        return host.empty() || host[0] == ':';
    }
    const size_t colon = host.find(':');
    // The name is compared whole, so "localhost.example.com" does not pass as "localhost".
    const std::string name = host.substr(0, colon);
    return name == "127.0.0.1" || name == "localhost";
}

std::string accountUrl(const std::string& path) {
    const std::string base = tide::Settings::getInstance()->baseUrl(kAccountServer);
    // An unset base gives "" and not a bare path; the password check then refuses it.
    return base.empty() ? std::string() : base + path;
}

bool post(const std::string& path, const Fields& fields, bool carriesPassword, Handler handler,
          const std::vector<std::string>& headers) {
    tide::HttpRequest* request = tide::HttpRequest::create();
    if (carriesPassword) {
        const std::string url = accountUrl(path);
        if (!passwordAddressAllowed(url)) {
            tide::log("account: %s refused: a password goes only to https or to this machine",
                      path.c_str());
            return false;
        }
        // The address that was checked, not the setting read again when the client sends.
        request->setUrl(url);
        // A redirect would lead to an address that never went through the check.
        request->setFollowRedirects(false);
    } else {
        request->setServerPath(kAccountServer, path);
    }
    request->setRequestType(tide::HttpRequest::Type::POST);
    request->setTag("POST test");
    if (!headers.empty()) request->setHeaders(headers);
    const std::string body = tide::HttpRequest::formEncode(fields);
    request->setRequestData(body.data(), body.size());
    send(request, std::move(handler));
    return true;
}

void get(const std::string& path, Handler handler) {
    tide::HttpRequest* request = tide::HttpRequest::create();
    request->setServerPath(kAccountServer, path);
    request->setRequestType(tide::HttpRequest::Type::GET);
    send(request, std::move(handler));
}

Fields storedCredentials() {
    const std::string id = PlayerPrefs::getString("user_id");
    // The id alone decides whether an account is stored; an empty password is still returned
    // beside it.
    if (id.empty()) return {};
    return {{"userid", id}, {"userpwd", PlayerPrefs::getString("user_pwd")}};
}

std::function<bool()> ReplyToken::watch(tide::Node* node) const {
    // The weak pointer lets the token die with its screen. The watcher must test it before `node`,
    // a raw pointer that dangles once the screen is destroyed.
    std::weak_ptr<int> alive = _alive;
    return [alive, node] { return !alive.expired() && node->isRunning(); };
}

}  // namespace AccountRequests
