#pragma once

#include "app/CommandLine.h"
#include "app/DesktopHost.h"
#include "tide/core/ApplicationDelegate.h"

// The game's start, background and foreground hooks.
class AppDelegate : public tide::ApplicationDelegate {
  public:
    // A seed on the command line makes every random draw of the run reproducible; without one
    // the start-up seeds from the clock.
    explicit AppDelegate(const CommandLineOptions& options = CommandLineOptions())
        : _options(options) {}
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // What the command line asked for (autoplay, stats, seed and the rest).
    const CommandLineOptions& getOptions() const { return _options; }

  private:
    // The game's clock: on frame time from the `clock` setting or, in a headless run, from now.
    void startClock();

    CommandLineOptions _options;
    DesktopHost _host;
};
