/*
 * Both checks cut an address down to its scheme and host and decide on those two alone, so an
 * address that does not parse gets false from each. No name is looked up on the way. The query
 * stripper works on the plain text and needs no valid address.
 */
#include "tide/services/HttpAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <strings.h>

#include <cstring>
#include <memory>

namespace tide {

namespace HttpAddress {

namespace {

struct Parts {
    std::string scheme;  // lower case, as curl gives it
    std::string host;    // IPv6 addresses without their brackets
};

bool readParts(const std::string& url, Parts* parts) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> handle(curl_url(), curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return false;
    // Both start null because a failed scheme read skips the host read, and curl_free accepts
    // null.
    char* scheme = nullptr;
    char* host = nullptr;
    const bool ok = curl_url_get(handle.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                    curl_url_get(handle.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK;
    if (ok) {
        parts->scheme = scheme;
        parts->host = host;
        if (parts->host.size() > 2 && parts->host.front() == '[' && parts->host.back() == ']')
            parts->host = parts->host.substr(1, parts->host.size() - 2);
    }
    curl_free(scheme);
    curl_free(host);
    return ok && !parts->host.empty();
}

bool hostIsThisMachine(const std::string& host) {
    if (strcasecmp(host.c_str(), "localhost") == 0) return true;
    in_addr v4{};
    // ntohl brings the first octet to the top, so 0x7F000001 >> 24 gives 127. inet_pton takes only
    // the full four-part form; shorthand matches because curl has already expanded it.
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace

bool isThisMachine(const std::string& url) {
    Parts parts;
    return readParts(url, &parts) && (parts.scheme == "http" || parts.scheme == "https") &&
           hostIsThisMachine(parts.host);
}

bool secretMayGoTo(const std::string& url) {
    Parts parts;
    if (!readParts(url, &parts)) return false;
    return parts.scheme == "https" || (parts.scheme == "http" && hostIsThisMachine(parts.host));
}

std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

}  // namespace HttpAddress

}  // namespace tide
