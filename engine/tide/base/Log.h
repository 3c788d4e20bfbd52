#pragma once

#include <functional>
#include <string>

namespace tide {

// The engine log: printf formats, no levels, one line per call (a trailing newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture the log by installing a sink; a null sink restores stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace tide
