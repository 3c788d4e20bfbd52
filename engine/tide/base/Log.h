#pragma once

#include <functional>
#include <string>

namespace tide {

// The engine log: printf formats, no levels, one line per call (a trailing newline is added).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A line for a failure that stops the program or what the user asked for: it also reaches
// standard error when the log goes only to its file.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture the log by installing a sink; a null sink restores the file and stderr.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

// The log of a run kept in a file: the previous runs' files move to path.1 .. path.(keep - 1)
// (older ones go), and one run writes at most maxBytes. False when the file cannot be opened;
// the log then stays where it was.
bool openLogFile(const std::string& path, int keep = 3, long maxBytes = 4L << 20);
void closeLogFile();
// Whether lines also go to standard error (the default; a run with a log file turns it off
// unless asked to be verbose).
void setLogToStderr(bool on);

}  // namespace tide
