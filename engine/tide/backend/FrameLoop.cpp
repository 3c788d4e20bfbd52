#include "tide/backend/FrameLoop.h"

#include "tide/backend/ScreenshotCapture.h"
#include "tide/base/Log.h"
#include "tide/core/ApplicationDelegate.h"
#include "tide/core/Director.h"

namespace tide {

FrameLoop::FrameLoop(ApplicationDelegate& app, const RunConfig& config)
    : _app(app), _config(config) {}

bool FrameLoop::launch() {
    if (_app.applicationDidFinishLaunching()) return true;
    log("the application could not start");
    Director* director = Director::getInstance();
    director->end();
    director->mainLoop(0);
    return false;
}

bool FrameLoop::shouldContinue() const {
    if (Director::getInstance()->isEnding()) return false;
    return !_config.frameLimit || _frames < *_config.frameLimit;
}

void FrameLoop::step(float dt) {
    Director::getInstance()->mainLoop(dt);
    ++_frames;
}

void FrameLoop::enterBackground() {
    if (_background) return;
    _background = true;
    _app.applicationDidEnterBackground();
}

void FrameLoop::enterForeground() {
    if (!_background) return;
    _background = false;
    _app.applicationWillEnterForeground();
}

int FrameLoop::finish() {
    int status = 0;
    Director* director = Director::getInstance();
    // The scene still stands as the last frame drew it: a replacement waits for the next frame.
    if (!_config.screenshotPath.empty() &&
        !ScreenshotCapture::saveRunningScene(_config.screenshotPath))
        status = 1;
    director->setRenderer(nullptr);
    director->end();
    director->mainLoop(0);
    return status;
}

}  // namespace tide
