/*
 * Reads a form body by cutting it at each '&', then each pair at its first '=', and decoding both
 * halves last. Any fault rejects the whole body, so callers never see part of a form.
 */
#include "server/http/FormFields.h"

namespace deepshot::server {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both hex digits must be present: "%4" at the end fails, while "%4A" gives 4 * 16 +
            // 10 = 74, 'J'.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<std::map<std::string, std::string>> parseForm(const std::string& body) {
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // After the last pair start is size + 1, which ends the loop. An empty body gives an empty
    // map, not a failure.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;  // "a=1&&b=2", a trailing '&'
        // Splitting before decoding lets a value hold an escaped '&' or '='; "a=b=c" gives a the
        // value "b=c".
        size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) return std::nullopt;
        auto name = decode(pair.substr(0, eq));
        auto value = decode(pair.substr(eq + 1));
        // Names are compared after decoding, so "a" and "%61" count as a repeat.
        if (!name || !value || !fields.emplace(*name, *value).second) return std::nullopt;
    }
    return fields;
}

}  // namespace deepshot::server
