#pragma once

#include <functional>

#include "tide/backend/FrameStats.h"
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
    // One frame: the Director's update and drawing between the window's own begin (clearing) and
    // end (presenting), which a headless run has not. The whole of it counts in the figures.
    void step(float dt, const std::function<void()>& beginDrawing = {},
              const std::function<void()>& present = {});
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
    FrameStats _stats;
    bool _background = false;
};

}  // namespace tide
