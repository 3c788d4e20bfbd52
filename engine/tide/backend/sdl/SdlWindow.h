#pragma once

#include <string>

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

    // Empty when a window can be shown, else why not. SDL's dummy and offscreen video drivers
    // (asked for by SDL_VIDEODRIVER, or all SDL finds without a display) open windows that
    // nobody sees, so a run on them would play on unseen for ever.
    static std::string displayProblem();
    // A failure that stops the program, in a message box where SDL can show one (it needs no
    // window of ours; without a display it shows nothing).
    static void showError(const std::string& title, const std::string& message);
};

}  // namespace tide
