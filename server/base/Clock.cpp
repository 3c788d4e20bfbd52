/*
 * Wraps the system's wall clock, which can jump when the host's time is set.
 */
#include "server/base/Clock.h"

#include <chrono>

namespace deepshot::server {

Clock systemClock() {
    return [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
}

}  // namespace deepshot::server
