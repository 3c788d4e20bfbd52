#pragma once

#include "app/CommandLine.h"
#include "tide/core/ApplicationDelegate.h"

// The game's start-up and life-cycle hooks. For now it sets up the screen and runs an empty
// scene; the game's own start-up takes its place.
class AppDelegate : public tide::ApplicationDelegate {
  public:
    explicit AppDelegate(const CommandLineOptions& options) : _options(options) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // What the command line asked for (autoplay, stats, seed and the rest).
    const CommandLineOptions& getOptions() const { return _options; }

  private:
    CommandLineOptions _options;
};
