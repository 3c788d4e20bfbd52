#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tide {

// The engine log: printf formats, no levels, one line per call (a trailing newline is added).
// A line is always one line of plain text: control bytes in it (line breaks, escape sequences
// that would retitle or repaint a terminal) are written as \xNN, and a line longer than
// kMaxLogLine bytes is cut.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
constexpr size_t kMaxLogLine = 4096;

// Text from outside the game (a server reply, an address, a file's content) as it should appear
// inside a log line: control bytes escaped, and cut after `limit` bytes with a note of how many
// were left out.
std::string printable(const std::string& text, size_t limit = 200);

// A line for a failure that stops the program or what the user asked for: it also reaches
// standard error when the log goes only to its file.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture the log by installing a sink; a null sink restores the file and stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// The log of a run kept in a file, each line after its local time to the millisecond
// ("2027-01-04 19:40:01.123 "): the previous runs' files move to path.1 .. path.(keep - 1)
// (older ones go), and one run writes at most maxBytes. False when the file cannot be opened;
// the log then stays where it was.
bool openLogFile(const std::string& path, int keep = 3, long maxBytes = 4L << 20);
void closeLogFile();
// Whether lines also go to standard error (the default; a run with a log file turns it off
// unless asked to be verbose).
void setLogToStderr(bool on);

}  // namespace tide
