#pragma once

namespace tide {

// The game's hooks into the application's life. The runner (window or headless) calls
// applicationDidFinishLaunching once before the first frame, and the other two when the window is
// hidden or minimised and when it comes back.
class ApplicationDelegate {
  public:
    virtual ~ApplicationDelegate() = default;

    // Returns false when the game cannot start; the runner then exits with a failure status.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace tide
