#pragma once

#include "tide/base/Geometry.h"
#include "tide/core/EventKeyboard.h"

namespace tide {

class Director;
class Renderer;

// Runs the Director without a window: a fixed frame size, frames stepped on demand and input
// injected at design coordinates. Construction and destruction reset the Director. Scripted pads
// (VirtualPad) are heard at the start of each step; destruction closes the pads.
class HeadlessDriver {
  public:
    static constexpr float DEFAULT_DT = 1.0f / 60.0f;

    explicit HeadlessDriver(const Size& frameSize = Size(1024, 576));
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    Director* director() const;
    void setFrameSize(const Size& frameSize);
    // Frames are drawn into the renderer while it is set (null: no drawing).
    void setRenderer(Renderer* renderer);

    // Runs `frames` main loops of dt seconds each.
    void step(int frames = 1, float dt = DEFAULT_DT);
    // Steps until the predicate holds or maxFrames have run; returns whether it held.
    template <typename Predicate>
    bool stepUntil(Predicate done, int maxFrames, float dt = DEFAULT_DT) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step(1, dt);
        }
        return done();
    }

    void touchBegan(const Vec2& location, int id = 0);
    void touchMoved(const Vec2& location, int id = 0);
    void touchEnded(const Vec2& location, int id = 0);
    void touchCancelled(const Vec2& location, int id = 0);
    // Began and ended at the same point, with a frame in between.
    void tap(const Vec2& location, int id = 0);

    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);
    // Pressed and released.
    void pressKey(EventKeyboard::KeyCode code);
};

}  // namespace tide
