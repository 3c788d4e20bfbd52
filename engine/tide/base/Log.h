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

// Tests capture the log by installing a sink; a null sink restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace tide
