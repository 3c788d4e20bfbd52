/*
 * Sends a failure line to the configured callback, or to standard error when none is set, and cuts
 * messages at their first newline.
 */
#include "server/http/ServerOptions.h"

#include <cstdio>

namespace deepshot::server {

void reportFailure(const ServerOptions& options, const std::string& line) {
    if (options.errorLog) {
        options.errorLog(line);
    } else {
        std::fprintf(stderr, "deepshot-server: %s\n", line.c_str());
    }
}

// Without a newline, find gives npos and substr keeps the whole message.
std::string firstLine(const std::string& message) {
    return message.substr(0, message.find('\n'));
}

}  // namespace deepshot::server
