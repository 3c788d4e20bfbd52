#include "tide/backend/ApplicationRunner.h"

#include "tide/backend/QuitSignals.h"
#include "tide/backend/headless/HeadlessRunner.h"
#include "tide/backend/sdl/SdlWindow.h"

namespace tide {

int ApplicationRunner::run(ApplicationDelegate& app, const RunConfig& config) {
    // A Ctrl-C or a kill ends the run the normal way, so the player's files are written first.
    QuitSignals quitSignals;
    return config.headless ? HeadlessRunner::run(app, config) : SdlWindow::run(app, config);
}

}  // namespace tide
