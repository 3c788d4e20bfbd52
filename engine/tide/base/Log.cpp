#include "tide/base/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace tide {

namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& sinkSlot() {
    static LogSink sink;
    return sink;
}
// Control bytes, and the two-byte UTF-8 form of the C1 controls (U+0080..U+009F, which some
// terminals obey as escape sequences), written as \xNN.
void appendEscaped(std::string& out, const char* text, size_t size) {
    char hex[5];
    for (size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool c1 = c == 0xc2 && i + 1 < size &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9f;
        if (c < 0x20 || c == 0x7f || c1) {
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
            if (c1) {
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[++i]));
                out += hex;
            }
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

std::string cutAndEscape(const std::string& text, size_t limit) {
    std::string out;
    appendEscaped(out, text.data(), std::min(limit, text.size()));
    if (text.size() > limit) {
        out += "... (" + std::to_string(text.size() - limit) + " more bytes)";
    }
    return out;
}

}  // namespace

std::string printable(const std::string& text, size_t limit) {
    return cutAndEscape(text, limit);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string raw;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        raw.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    const std::string line = cutAndEscape(raw, kMaxLogLine);

    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sinkSlot()) {
        sinkSlot()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

}  // namespace tide
