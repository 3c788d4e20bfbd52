/*
 * Carries one run of the game from launch to exit status, driving the shared Director a frame at a
 * time. The caller is expected to use launch() first, then step() while shouldContinue() holds,
 * and finish() last. Each step feeds both a running total of Director time and the frame
 * statistics, which finish() prints before the Director is ended.
 */
#include "tide/backend/FrameLoop.h"

#include <chrono>
#include <cstdio>

#include "tide/backend/QuitSignals.h"
#include "tide/backend/ScreenshotCapture.h"
#include "tide/base/Log.h"
#include "tide/core/ApplicationDelegate.h"
#include "tide/core/Director.h"

namespace tide {

FrameLoop::FrameLoop(ApplicationDelegate& app, const RunConfig& config)
    : _app(app), _config(config) {}

bool FrameLoop::launch() {
    if (_app.applicationDidFinishLaunching()) return true;
    logError("the application could not start");
    Director* director = Director::getInstance();
    // The same end() and zero-length mainLoop() pair closes a normal run in finish().
    director->end();
    director->mainLoop(0);
    return false;
}

bool FrameLoop::shouldContinue() const {
    if (Director::getInstance()->isEnding() || QuitSignals::received()) return false;
    // Without a limit only the checks above end the run. A limit of 3 lets frames through while
    // _frames is 0, 1 or 2, and a limit of 0 allows none.
    return !_config.frameLimit || _frames < *_config.frameLimit;
}

void FrameLoop::step(float dt, const std::function<void()>& beginDrawing,
                     const std::function<void()>& present) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if (beginDrawing) beginDrawing();
    const auto directorStart = Clock::now();
    Director* director = Director::getInstance();
    director->mainLoop(dt);
    const auto directorEnd = Clock::now();
    if (present) present();
    const auto end = Clock::now();
    // With 1 ms of clearing, 4 ms in the Director and 3 ms of presenting, this total grows by 4 ms
    // while addFrame() receives 8 ms.
    _stepSeconds += std::chrono::duration<double>(directorEnd - directorStart).count();
    // Without a renderer the frame is still timed, but it counts no draw calls or pixels and is
    // not presented.
    const bool drawn = director->getRenderer() != nullptr;
    _stats.addFrame(std::chrono::duration<double>(end - start).count(),
                    drawn ? director->getDrawCalls() : 0, drawn ? director->getFilledPixels() : 0,
                    drawn && present);
    ++_frames;
}

void FrameLoop::enterBackground() {
    if (_background) return;
    // Set before the hook runs, so a repeated report from inside it returns at once.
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
        !ScreenshotCapture::saveRunningScene(_config.screenshotPath, _config.screenshotMode))
        status = 1;
    if (_config.stats) {
        const double perFrame = _frames > 0 ? _stepSeconds * 1000.0 / _frames : 0;
        // Nominal time, not the sum of the dt values given to step(): 600 frames at an interval of
        // 1/60 s make 10 s.
        const double gameSeconds = _frames * director->getAnimationInterval();
        std::printf(
            "frames: %d, %.3f ms a frame on average in the Director's update and drawing "
            "calls (the window's clearing and presenting not included; game time %.2f s)\n",
            _frames, perFrame, gameSeconds);
        std::printf("%s%s\n", _stats.report(gameSeconds).c_str(),
                    _config.headless ? " (headless: frames are not drawn)" : "");
        std::fflush(stdout);
    }
    director->setRenderer(nullptr);
    director->end();
    director->mainLoop(0);
    return status;
}

}  // namespace tide
