#include "tide/backend/ApplicationRunner.h"

#include "tide/backend/headless/HeadlessRunner.h"
#include "tide/backend/sdl/SdlWindow.h"

namespace tide {

int ApplicationRunner::run(ApplicationDelegate& app, const RunConfig& config) {
    return config.headless ? HeadlessRunner::run(app, config) : SdlWindow::run(app, config);
}

}  // namespace tide
