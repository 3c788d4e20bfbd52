#pragma once

#include "tide/backend/RunConfig.h"

namespace tide {

class ApplicationDelegate;

// The game in a resizable SDL window: the Director's frame loop at 60 frames a second (vsync
// where the display gives it, a steady timer otherwise), the mouse and touch screens as one
// finger, the back key, and the background hooks when the window is minimised or hidden.
// Closing the window ends the application.
class SdlWindow {
  public:
    // Returns the process exit status.
    static int run(ApplicationDelegate& app, const RunConfig& config);
};

}  // namespace tide
