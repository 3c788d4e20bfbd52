#pragma once

#include "tide/backend/RunConfig.h"

namespace tide {

class ApplicationDelegate;

// Runs the application in a window or headless, as the configuration says.
class ApplicationRunner {
  public:
    // Returns the process exit status.
    static int run(ApplicationDelegate& app, const RunConfig& config);
};

}  // namespace tide
