#include "tide/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace tide {

namespace {

struct LogState {
    std::mutex mutex;
    LogSink sink;
    std::FILE* file = nullptr;
    long fileBytes = 0;
    long maxFileBytes = 0;
    bool toStderr = true;
};

LogState& state() {
    static LogState s;
    return s;
}

std::string format(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void writeToFile(LogState& s, const std::string& line) {
    if (!s.file || s.fileBytes > s.maxFileBytes) return;
    s.fileBytes += static_cast<long>(line.size()) + 1;
    if (s.fileBytes > s.maxFileBytes) {
        std::fputs("(the log of this run stops here: it has grown too long)\n", s.file);
    } else {
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
    }
    std::fflush(s.file);
}

void emit(const std::string& line, bool error) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.sink) {
        s.sink(line);
        return;
    }
    writeToFile(s, line);
    if (s.toStderr || error || !s.file) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(line, false);
}

void logError(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string line = format(fmt, args);
    va_end(args);
    emit(line, true);
}

void setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.sink = std::move(sink);
}

bool openLogFile(const std::string& path, int keep, long maxBytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    for (int i = keep - 1; i >= 1; --i) {
        std::string older = path + "." + std::to_string(i);
        std::string newer = i == 1 ? path : path + "." + std::to_string(i - 1);
        if (i == keep - 1) fs::remove(older, error);
        fs::rename(newer, older, error);
    }
    // Requests and replies pass through the log: only its user reads it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::FILE* file = fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        return false;
    }
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = file;
    s.fileBytes = 0;
    s.maxFileBytes = maxBytes;
    return true;
}

void closeLogFile() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = on;
}

}  // namespace tide
