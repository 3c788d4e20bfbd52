/*
 * Holds the running and waiting scenes and turns one mainLoop call into one frame. runWithScene
 * and replaceScene only fill _nextScene; mainLoop swaps it in first, then updates timers and
 * actions, drains main-thread tasks, draws through the batcher and empties the autorelease pool.
 * The size setters feed updateVisibleSize, whose result is copied into _sceneLayoutSize when a
 * scene enters, so later window changes leave that scene's layout size alone.
 */
#include "tide/core/Director.h"

#include "tide/actions/ActionManager.h"
#include "tide/backend/Renderer.h"
#include "tide/base/AutoreleasePool.h"
#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/base/WindowMapping.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/Scheduler.h"
#include "tide/scene/Scene.h"

namespace tide {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it safely.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()) {}

Director::~Director() = default;

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (_runningScene) {
        log("Director::runWithScene: a scene is already running; replacing it");
    }
    // A second request before the next frame replaces the first, so just the last scene asked for
    // is entered.
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    _nextScene = scene;
}

void Director::takeDownRunningScene() {
    if (!_runningScene) return;
    // The member is emptied before the callbacks, so getRunningScene() is null during onExit and
    // cleanup, while the local reference keeps the scene alive until both return.
    RefPtr<Scene> old = std::move(_runningScene);
    _runningScene.reset();
    if (old->isRunning()) old->onExit();
    old->cleanup();
}

void Director::swapScenes() {
    // Emptied before any callback, so a replaceScene made from onExit or onEnter stays queued for
    // the next frame.
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene.reset();
    if (next.get() == _runningScene.get()) return;
    takeDownRunningScene();
    _runningScene = next;
    // Must precede onEnter, where the new scene may ask for getVisibleSize().
    _sceneLayoutSize = _windowShape;
    _buildingScene = false;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("Director::setDesignResolutionSize: invalid size %gx%g", width, height);
        return;
    }
    _designSize = Size(width, height);
    updateVisibleSize();
}

void Director::setFrameSize(float width, float height) {
    if (width <= 0 || height <= 0) {
        log("Director::setFrameSize: invalid size %gx%g", width, height);
        return;
    }
    _frameSize = Size(width, height);
    updateVisibleSize();
}

void Director::updateVisibleSize() {
    // A 1024 wide design in a 2048x1536 frame gives 1024 * 1536 / 2048 = 768 design units of
    // height, at a frame scale of 2.
    _windowShape =
        Size(_designSize.width, _designSize.width * _frameSize.height / _frameSize.width);
}

float Director::getFrameScale() const {
    return _frameSize.width / _designSize.width;
}

Vec2 Director::frameToDesign(const Vec2& p) const {
    return windowToDesign(p, _frameSize, Rect(getVisibleOrigin(), getLayoutSize()));
}

void Director::mainLoop(float dt) {
    // Tested before _animating, so a stopped director still takes its scene down after end().
    if (_ending) {
        _nextScene.reset();
        takeDownRunningScene();
        AutoreleasePool::current().clear();
        return;
    }
    if (!_animating) return;
    _deltaTime = dt < 0 ? 0 : dt;
    ++_totalFrames;

    if (_nextScene) swapScenes();
    if (!_paused) {
        _scheduler->update(_deltaTime);
        // The time scale is read after the timers ran, so a change made by a timer already counts
        // for this frame's actions. At scale 0.5 a 0.02 s frame advances them by 0.01 s.
        _actionManager->update(_deltaTime * _scheduler->getTimeScale());
    }
    MainThreadQueue::getInstance().drain();
    if (_renderer && _runningScene) {
        _batcher.setBounds(Rect(getVisibleOrigin(), getLayoutSize()));
        _runningScene->visit(_batcher, AffineTransform::IDENTITY);
        // The counters are taken after the flush so that they include the last merged batch.
        _batcher.flush();
        _drawCalls = _batcher.takeDrawCalls();
        _filledPixels = _batcher.takeFilledPixels();
    }
    AutoreleasePool::current().clear();
}

void Director::setRenderer(Renderer* renderer) {
    _renderer = renderer;
    _batcher.setTarget(renderer);
}

void Director::reset() {
    // Completions queued so far run now, while what they refer to still exists, rather than in
    // the next test.
    MainThreadQueue::getInstance().drain();
    _nextScene.reset();
    takeDownRunningScene();
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.0f);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    _eventDispatcher->clearTouches();
    _eventDispatcher->setEnabled(true);
    AutoreleasePool::current().clear();
    setRenderer(nullptr);
    _drawCalls = 0;
    _filledPixels = 0;
    _designSize = Size(DESIGN_WIDTH, DESIGN_HEIGHT);
    _frameSize = Size(DESIGN_WIDTH, DESIGN_HEIGHT);
    _buildingScene = false;
    updateVisibleSize();
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _paused = false;
    _ending = false;
    _totalFrames = 0;
    _deltaTime = 0;
}

}  // namespace tide
