#pragma once

#include "tide/backend/RunConfig.h"

namespace tide {

class ApplicationDelegate;

// What the window and the headless runner share: launching the game, stepping the Director
// while the run lasts, the background and foreground hooks, and the ending (screenshot, then
// the running scene taken down).
class FrameLoop {
  public:
    FrameLoop(ApplicationDelegate& app, const RunConfig& config);

    // Calls applicationDidFinishLaunching; false when the game could not start.
    bool launch();
    // Neither has the application asked to end nor has the frame limit been reached.
    bool shouldContinue() const;
    void step(float dt);
    int framesRun() const { return _frames; }

    // Each hook runs once per change, however many window events report it.
    void enterBackground();
    void enterForeground();
    bool isInBackground() const { return _background; }

    // Saves the screenshot if one was asked for, prints the statistics if asked, then ends the
    // Director. Returns the process exit status: 0, or 1 when the screenshot could not be saved.
    int finish();

  private:
    ApplicationDelegate& _app;
    const RunConfig& _config;
    int _frames = 0;
    double _stepSeconds = 0;  // wall time spent inside the Director's frames
    bool _background = false;
};

}  // namespace tide
