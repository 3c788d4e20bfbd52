#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class HttpClient;
class HttpResponse;

// One HTTP request. The address is either a whole URL (setUrl) or a path on one of the configured
// servers (setServerPath), whose base address the client takes from Settings when it sends.
class HttpRequest : public Ref {
  public:
    enum class Type { GET, POST };
    using ResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(const std::string& url) {
        _url = url;
        _server.clear();
    }
    // `server` is a Settings key such as Settings::kAccountServer; `path` starts with '/'.
    void setServerPath(const std::string& server, const std::string& path) {
        _server = server;
        _url = path;
    }
    // The URL as set, or the path when a server was named (the client adds the base address).
    const std::string& getUrl() const { return _url; }
    const std::string& getServer() const { return _server; }

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    // "Name: value" lines.
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setRequestData(const char* data, size_t size) {
        _body.assign(data, data + (data ? size : 0));
    }
    const std::vector<char>& getRequestData() const { return _body; }
    size_t getRequestDataSize() const { return _body.size(); }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setResponseCallback(ResponseCallback callback) { _callback = std::move(callback); }
    const ResponseCallback& getResponseCallback() const { return _callback; }
    // Seconds for the whole exchange; 0 (the default) takes the time-out from Settings.
    void setTimeoutSeconds(int seconds) { _timeoutSeconds = seconds > 0 ? seconds : 0; }
    int getTimeoutSeconds() const { return _timeoutSeconds; }
    // A request that carries a secret (a password in its body, or a reply that holds one) goes
    // only where HttpAddress::secretMayGoTo allows, through no proxy to this machine and only
    // over verified TLS elsewhere, and follows no redirect: it stays with the address it was
    // checked for. Any other address fails it before anything is sent.
    void setCarriesSecret(bool secret) { _carriesSecret = secret; }
    bool getCarriesSecret() const { return _carriesSecret; }

    // "name=value&..." with every name and value percent-encoded, so that text a player typed
    // (an '&' or '=' in a password) stays one value.
    static std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
    static std::string percentEncode(const std::string& text);

  private:
    std::string _url;
    std::string _server;
    Type _type = Type::GET;
    std::vector<std::string> _headers;
    std::vector<char> _body;
    std::string _tag;
    ResponseCallback _callback;
    int _timeoutSeconds = 0;
    bool _carriesSecret = false;
};

}  // namespace tide
