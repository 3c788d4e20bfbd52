#pragma once

#include "tide/backend/RunConfig.h"

namespace tide {

class ApplicationDelegate;

// The game's frame loop with no window and no SDL video at all (tests and CI have no display):
// fixed steps of the Director's animation interval, as fast as the machine runs them. Server
// replies and background loads complete kCompletionFrames frames after they were asked for.
class HeadlessRunner {
  public:
    static constexpr int kCompletionFrames = 6;

    // Returns the process exit status.
    static int run(ApplicationDelegate& app, const RunConfig& config);
};

}  // namespace tide
