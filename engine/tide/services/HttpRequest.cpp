/*
 * Creates requests and encodes form fields byte by byte for use in a URL or a POST body.
 */
#include "tide/services/HttpRequest.h"

namespace tide {

HttpRequest* HttpRequest::create() {
    return createAutoreleased<HttpRequest>();
}

std::string HttpRequest::percentEncode(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes above 127 give valid table indexes. '&' is 0x26 and becomes "%26"; a
    // space becomes "%20", not '+'.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string HttpRequest::formEncode(
    const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& field : fields) {
        // Each field adds at least '=', so only the first finds `out` empty.
        if (!out.empty()) out.push_back('&');
        out += percentEncode(field.first) + "=" + percentEncode(field.second);
    }
    return out;
}

}  // namespace tide
