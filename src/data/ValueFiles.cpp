#include "data/ValueFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace {

// The file's first line (at most 99 bytes) into `line`; false when the file cannot be opened or
// is not a regular file (a FIFO or a device there would block the game or never end; errno is
// EINVAL then).
bool readFirstLine(const std::string& path, char (&line)[100]) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return false;
    }
    size_t size = 0;
    while (size < sizeof line - 1) {
        const ssize_t n = ::read(fd, line + size, sizeof line - 1 - size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        size += static_cast<size_t>(n);
    }
    ::close(fd);
    line[size] = '\0';
    // Only the first line counts: what follows a newline is never part of the value.
    if (char* newline = static_cast<char*>(std::memchr(line, '\n', size))) newline[1] = '\0';
    return true;
}

}  // namespace

int ValueFiles::read(const std::string& path, int fallback) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto remembered = _values.find(path);
    if (remembered != _values.end()) return remembered->second;
    const int value = readFromDisk(path, fallback);
    _values.emplace(path, value);
    return value;
}

bool ValueFiles::exists(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _values.count(path) > 0 || ::access(path.c_str(), F_OK) == 0;
}

void ValueFiles::write(const std::string& path, int value) {
    // Under the lock, so two writers of one file leave the memory and the file agreeing.
    std::lock_guard<std::mutex> lock(_mutex);
    _values[path] = value;
    tide::FileUtils::getInstance()->writeStringToFileBehind(std::to_string(value), path);
}

void ValueFiles::reload() {
    std::lock_guard<std::mutex> lock(_mutex);
    tide::FileUtils::getInstance()->flushWritesBehind();
    _values.clear();
}

int ValueFiles::readFromDisk(const std::string& path, int fallback) {
    errno = 0;
    char line[100];
    if (readFirstLine(path, line)) {
        // Decimal conversion stops at the first character that does not belong to the number.
        long long v = std::strtoll(line, nullptr, 10);
        if (v > INT_MAX) v = INT_MAX;
        if (v < INT_MIN) v = INT_MIN;
        return static_cast<int>(v);
    }
    // Only a file that is really absent gets its default written: one that exists but cannot be
    // read (permissions, a directory, FIFO or device in its place) keeps whatever it holds.
    if (errno != ENOENT) {
        tide::log("value file %s unreadable or not a regular file; reading %d", path.c_str(),
                  fallback);
        return fallback;
    }
    tide::FileUtils::getInstance()->writeStringToFileBehind(std::to_string(fallback), path);
    return fallback;
}
