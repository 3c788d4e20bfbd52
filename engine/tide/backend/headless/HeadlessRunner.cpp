#include "tide/backend/headless/HeadlessRunner.h"

#include "tide/backend/FrameLoop.h"
#include "tide/backend/sdl/SdlPads.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/core/Director.h"
#include "tide/resources/Texture2D.h"

namespace tide {

int HeadlessRunner::run(ApplicationDelegate& app, const RunConfig& config) {
    Director* director = Director::getInstance();
    director->setFrameSize(static_cast<float>(config.windowWidth),
                           static_cast<float>(config.windowHeight));
    // Frames are not drawn: only the captured one is, in software, when the run stops.
    director->setRenderer(nullptr);
    // Nothing samples a picture's pixels until the screenshot, which reads them again.
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::ReleaseAtOnce);
    // Frames run as fast as they can; a server's reply and a picture decoded in the background
    // land a fixed number of frames after they were asked for (the frame waits for a late one),
    // so what a run does never depends on how busy the machine is.
    MainThreadQueue& completions = MainThreadQueue::getInstance();
    const int previousPace = completions.paceFrames();
    completions.setPaceFrames(kCompletionFrames);
    FrameLoop loop(app, config);
    int status = 1;
    if (loop.launch()) {
        const float dt = static_cast<float>(director->getAnimationInterval());
        while (loop.shouldContinue()) {
            // Scripted pads (SDL's virtual joysticks) where a run plugged some in.
            SdlPads::getInstance().pump();
            loop.step(dt);
        }
        status = loop.finish();
        SdlPads::getInstance().close();
    }
    completions.setPaceFrames(previousPace);
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::Keep);
    return status;
}

}  // namespace tide
