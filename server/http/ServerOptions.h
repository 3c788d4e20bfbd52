#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "server/accounts/PasswordHasher.h"
#include "server/base/Clock.h"

namespace deepshot::server {

// The limits the server applies; tests move the clock and make hashing cheap.
struct ServerOptions {
    Clock clock = systemClock();
    PasswordHasher::Limits hashLimits = PasswordHasher::interactive();

    // Per client address: account requests (login, registration, random account) and failed
    // redeems within a window.
    int accountRequests = 30;
    int failedRedeems = 10;
    int64_t addressWindowSeconds = 600;

    // Per account id: failed logins within a window lock the id for a while.
    int loginFailures = 5;
    int64_t loginFailureWindowSeconds = 900;
    int64_t lockSeconds = 900;

    // Addresses (IPv6 by their /64) each limit remembers at most.
    size_t maxAddresses = 50000;

    // Hashes at once (0: one per core) and requests that may wait for one; past that a request
    // is answered 503 with Retry-After.
    size_t hashSlots = 0;
    size_t hashQueue = 64;

    // Connections served at once: each open connection holds a worker until it ends, so a few
    // slow or idle clients must not take them all (hashing has its own, smaller limit above).
    size_t workers = 128;

    size_t maxBodyBytes = 8 * 1024;
    // Reading a request and writing a reply.
    int timeoutSeconds = 5;
    // How long an idle kept-alive connection stays open; a stop waits for it, so it is short.
    int keepAliveSeconds = 2;

    // Where failures are reported (one line each, naming the request, never its body); standard
    // error when empty.
    std::function<void(const std::string&)> errorLog;
};

// Writes a failure line where the options say.
void reportFailure(const ServerOptions& options, const std::string& line);
// The first line of a store failure: the detail lines of a database error may quote values.
std::string firstLine(const std::string& message);

}  // namespace deepshot::server
