#include "tide/backend/headless/HeadlessRunner.h"

#include "tide/backend/FrameLoop.h"
#include "tide/core/Director.h"

namespace tide {

int HeadlessRunner::run(ApplicationDelegate& app, const RunConfig& config) {
    Director* director = Director::getInstance();
    director->setFrameSize(static_cast<float>(config.windowWidth),
                           static_cast<float>(config.windowHeight));
    // Frames are not drawn: only the captured one is, in software, when the run stops.
    director->setRenderer(nullptr);
    FrameLoop loop(app, config);
    if (!loop.launch()) return 1;
    const float dt = static_cast<float>(director->getAnimationInterval());
    while (loop.shouldContinue()) loop.step(dt);
    return loop.finish();
}

}  // namespace tide
