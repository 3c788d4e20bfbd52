#include "tide/backend/headless/HeadlessRunner.h"

#include <chrono>
#include <thread>

#include "tide/backend/FrameLoop.h"
#include "tide/backend/sdl/SdlPads.h"
#include "tide/core/Director.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"
#include "tide/services/HttpClient.h"

namespace tide {

int HeadlessRunner::run(ApplicationDelegate& app, const RunConfig& config) {
    Director* director = Director::getInstance();
    director->setFrameSize(static_cast<float>(config.windowWidth),
                           static_cast<float>(config.windowHeight));
    // Frames are not drawn: only the captured one is, in software, when the run stops.
    director->setRenderer(nullptr);
    // Nothing samples a picture's pixels until the screenshot, which reads them again.
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::ReleaseAtOnce);
    FrameLoop loop(app, config);
    int status = 1;
    if (loop.launch()) {
        const float dt = static_cast<float>(director->getAnimationInterval());
        HttpClient* http = HttpClient::getInstance();
        TextureCache* textures = TextureCache::getInstance();
        const auto frame = std::chrono::duration<double>(dt);
        while (loop.shouldContinue()) {
            const auto start = std::chrono::steady_clock::now();
            // Scripted pads (SDL's virtual joysticks) where a run plugged some in.
            SdlPads::getInstance().pump();
            loop.step(dt);
            // Frames run as fast as they can, but a server's reply and a picture decoded in the
            // background take their real time: while one is awaited a frame lasts its real
            // 1/60 s, as in a window, so a run does not race minutes of play past a reply or a
            // load that a player would have had at once (and how far it raced would depend on
            // how busy the machine is).
            if (http->pendingRequests() > 0 || textures->pendingAsyncLoads() > 0) {
                std::this_thread::sleep_until(start + frame);
            }
        }
        status = loop.finish();
        SdlPads::getInstance().close();
    }
    Texture2D::setPixelPolicy(Texture2D::PixelPolicy::Keep);
    return status;
}

}  // namespace tide
