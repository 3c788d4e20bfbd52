/*
 * Keeps an append-only request log behind one mutex, so that lines from several worker threads do
 * not mix and a reopen cannot close the file under a writer. open stores the path that reopen uses
 * later, and both go through openLocked, which expects the caller to hold the lock.
 */
#include "server/http/AccessLog.h"

#include <ctime>

namespace deepshot::server {

bool AccessLog::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _path = path;
    return openLocked();
}

bool AccessLog::reopen() {
    std::lock_guard<std::mutex> lock(_mutex);
    // A log that was never given a path has nothing to reopen, which counts as success.
    if (_path.empty()) return true;
    return openLocked();
}

bool AccessLog::openLocked() {
    if (_file) std::fclose(_file);
    _file = std::fopen(_path.c_str(), "a");
    return _file != nullptr;
}

AccessLog::~AccessLog() {
    if (_file) std::fclose(_file);
}

std::string AccessLog::escape(const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Plain char may be signed, so the range tests and the shift need the unsigned value: a
        // space, 0x20, becomes \x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F || c == '\\') {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

void AccessLog::write(const std::string& address, const std::string& method,
                      const std::string& path, int status) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_file) return;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(_file, "%s %s %s %s %d\n", stamp, escape(address).c_str(), escape(method).c_str(),
                 escape(path).c_str(), status);
    std::fflush(_file);
}

}  // namespace deepshot::server
