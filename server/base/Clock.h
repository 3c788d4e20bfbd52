#pragma once

#include <cstdint>
#include <functional>

namespace deepshot::server {

// Unix seconds. The server reads the time only through one of these, so tests can move it.
using Clock = std::function<int64_t()>;

Clock systemClock();

}  // namespace deepshot::server
