/*
 * Appends one line per request to a log file. A single mutex covers opening and writing, so lines
 * from concurrent requests do not mix. While no file is open, writes are dropped silently.
 */
#include "server/http/AccessLog.h"

#include <ctime>

namespace deepshot::server {

bool AccessLog::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    // If the new path fails to open, the former file is already closed and logging stops.
    if (_file) std::fclose(_file);
    _file = std::fopen(path.c_str(), "a");
    return _file != nullptr;
}

AccessLog::~AccessLog() {
    if (_file) std::fclose(_file);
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
    // The path is the client's text: control characters would forge lines, so they go.
    std::string cleanPath;
    // Without the cast, UTF-8 bytes could be negative chars and would all become '?'.
    for (char c : path) cleanPath += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    std::fprintf(_file, "%s %s %s %s %d\n", stamp, address.c_str(), method.c_str(),
                 cleanPath.c_str(), status);
    std::fflush(_file);
}

}  // namespace deepshot::server
