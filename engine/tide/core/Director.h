#pragma once

#include <memory>

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"
#include "tide/core/BatchingRenderer.h"

namespace tide {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// How the design resolution maps onto the window. Fixed width: the visible width is always the
// design width and the visible height follows the window's proportions.
enum class ResolutionPolicy { FIXED_WIDTH };

// Runs the frame loop and owns the scheduler, the action manager and the event dispatcher.
// One scene runs at a time; replacing it takes effect between frames.
class Director {
  public:
    static constexpr float DESIGN_WIDTH = 1024.0f;
    static constexpr float DESIGN_HEIGHT = 576.0f;

    static Director* getInstance();

    // --- scenes ----------------------------------------------------------------------------
    // Both take effect at the start of the next mainLoop: the old scene gets onExit and
    // cleanup, the new one onEnter, before that frame's scheduler runs. Until then
    // getRunningScene() is still the old scene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }
    // The scene waiting to replace the running one, if any.
    Scene* getNextScene() const { return _nextScene.get(); }

    // --- resolution ------------------------------------------------------------------------
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    // The window's size in pixels.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    // The size to lay out for. A window resized during a scene shows that scene's layout
    // stretched to the new shape, every control on screen and touches mapped alike; pop-ups,
    // fish and bullets that come later in the scene fit that layout too. Once a new scene has
    // been created (to replace the running one) it is the window's present shape.
    Size getVisibleSize() const { return _buildingScene ? _windowShape : getLayoutSize(); }
    // The visible size the running scene was laid out for (the visible size when it came).
    Size getLayoutSize() const { return _runningScene ? _sceneLayoutSize : _windowShape; }
    // The design width by the height the window's present shape gives.
    Size getWindowShapeSize() const { return _windowShape; }
    // A scene is being built: until it runs, screens lay out for the window's present shape.
    void noteSceneBuilding() { _buildingScene = true; }
    Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
    Size getWinSize() const { return getVisibleSize(); }
    // Window pixels per design pixel.
    float getFrameScale() const;
    // A window pixel position (origin top left, y down) in design coordinates.
    Vec2 frameToDesign(const Vec2& framePoint) const;

    // --- loop ------------------------------------------------------------------------------
    // One frame: scene change, scheduler, actions, main-thread tasks (HTTP and texture
    // completions), drawing when a renderer is set, then the autorelease pool is drained.
    void mainLoop(float dt);

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    // A stopped director's mainLoop does nothing (the application is in the background).
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    // A paused director keeps drawing and running main-thread tasks; timers and actions wait.
    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }
    // Asks the host to quit; the next mainLoop takes the running scene down.
    void end() { _ending = true; }
    bool isEnding() const { return _ending; }

    unsigned getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }

    // Null: frames are not drawn. Draws reach it merged (see BatchingRenderer), all of a frame's
    // by the end of mainLoop.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return _renderer; }
    // Draw calls the renderer received in the last frame drawn.
    int getDrawCalls() const { return _drawCalls; }
    // Design pixels those calls filled (see BatchingRenderer), within the visible area.
    long long getFilledPixels() const { return _filledPixels; }

    // Takes everything down (scenes, listeners, timers, actions, touches, pending objects) and
    // restores the defaults, so that each test starts from a clean engine.
    void reset();

  private:
    Director();
    ~Director();
    void swapScenes();
    void takeDownRunningScene();
    void updateVisibleSize();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    Renderer* _renderer = nullptr;
    Size _sceneLayoutSize;
    BatchingRenderer _batcher;
    int _drawCalls = 0;
    long long _filledPixels = 0;
    Size _designSize{DESIGN_WIDTH, DESIGN_HEIGHT};
    Size _frameSize{DESIGN_WIDTH, DESIGN_HEIGHT};
    Size _windowShape{DESIGN_WIDTH, DESIGN_HEIGHT};
    bool _buildingScene = false;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _paused = false;
    bool _ending = false;
    unsigned _totalFrames = 0;
    float _deltaTime = 0.0f;
};

}  // namespace tide
