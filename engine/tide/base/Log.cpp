/*
 * Turns printf-style calls into single escaped lines and delivers each to an installed sink or,
 * without one, to the log file and standard error. log() and logError() format and escape the text
 * before taking the lock; emit() then routes it under the mutex of one shared state, which the
 * setters and the file functions lock too. The file is optional: lines are accepted before it is
 * opened and after it is closed.
 */
#include "tide/base/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ctime>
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

// Built on first use, so constructors of other static objects can already log.
LogState& state() {
    static LogState s;
    return s;
}

// Measures with a first pass over a copy, because a va_list cannot be read twice, then prints into
// a buffer with one extra byte for the terminator. An empty result or a formatting error gives "".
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

// "2027-01-04 19:40:01.123 ": when a line was written, in local time to the millisecond.
std::string timeStamp() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[40];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03ld ", now.tv_nsec / 1000000);
    return text;
}

// Needs the state's mutex held. The size is added before writing, so the line that would cross the
// limit is replaced by the note, and the count then stays above the limit and turns later lines
// away. With a limit of 100 and 90 bytes used, a 24-byte stamp, 10 bytes of text and the line
// break make 125: only the note is written.
void writeToFile(LogState& s, const std::string& line) {
    if (!s.file || s.fileBytes > s.maxFileBytes) return;
    const std::string stamp = timeStamp();
    s.fileBytes += static_cast<long>(stamp.size() + line.size()) + 1;
    if (s.fileBytes > s.maxFileBytes) {
        std::fputs("(the log of this run stops here: it has grown too long)\n", s.file);
    } else {
        std::fputs(stamp.c_str(), s.file);
        std::fputs(line.c_str(), s.file);
        std::fputc('\n', s.file);
    }
    // Flushed after each line, so what was logged before a crash is in the file.
    std::fflush(s.file);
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
                // Consumes the second byte as well; on its own it would pass the test above and be
                // copied raw. U+009B, the bytes c2 9b, becomes \xc2\x9b.
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[++i]));
                out += hex;
            }
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
}

// The limit counts bytes before escaping, so the result can be longer than it. 250 bytes with a
// limit of 200 end in "... (50 more bytes)".
std::string cutAndEscape(const std::string& text, size_t limit) {
    std::string out;
    appendEscaped(out, text.data(), std::min(limit, text.size()));
    if (text.size() > limit) {
        out += "... (" + std::to_string(text.size() - limit) + " more bytes)";
    }
    return out;
}

void emit(const std::string& raw, bool error) {
    const std::string line = cutAndEscape(raw, kMaxLogLine);
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A sink replaces both outputs, even for errors. It runs with the mutex held, so it must not
    // log or change the log's settings.
    if (s.sink) {
        s.sink(line);
        return;
    }
    writeToFile(s, line);
    if (s.toStderr || error) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::string printable(const std::string& text, size_t limit) {
    return cutAndEscape(text, limit);
}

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
    // Oldest first, so no file is overwritten before it has moved. With keep 3, path.2 is removed,
    // path.1 becomes path.2 and path becomes path.1. Missing files only set `error`, which is
    // ignored here.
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
    // Without a stream nothing else owns the descriptor, so it is closed by hand; otherwise
    // fclose() closes it.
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
