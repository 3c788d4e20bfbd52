/*
 * Passes each call on to the shared Director and keeps no state of its own, so two drivers alive
 * at once would act on the same Director and either one's end would reset it for both. Touches and
 * keys go to the event dispatcher as soon as they are injected, outside any frame. Time moves on
 * through step, which tap also calls.
 */
#include "tide/backend/headless/HeadlessDriver.h"

#include "tide/backend/sdl/SdlPads.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"

namespace tide {

HeadlessDriver::HeadlessDriver(const Size& frameSize) {
    // The reset comes first, so the frame size is set on a Director that has already been reset.
    Director::getInstance()->reset();
    setFrameSize(frameSize);
}

HeadlessDriver::~HeadlessDriver() {
    Director::getInstance()->reset();
    // After the reset: no listener of the test hears its pads leave.
    SdlPads::getInstance().close();
}

Director* HeadlessDriver::director() const {
    return Director::getInstance();
}

void HeadlessDriver::setFrameSize(const Size& frameSize) {
    director()->setFrameSize(frameSize.width, frameSize.height);
}

void HeadlessDriver::setRenderer(Renderer* renderer) {
    director()->setRenderer(renderer);
}

void HeadlessDriver::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        // Pads are pumped before every frame, not once per call: step(3) pumps three times, each
        // ahead of its own main loop. A count of zero or less runs nothing.
        SdlPads::getInstance().pump();
        director()->mainLoop(dt);
    }
}

void HeadlessDriver::touchBegan(const Vec2& location, int id) {
    director()->getEventDispatcher()->handleTouchBegan(id, location);
}
void HeadlessDriver::touchMoved(const Vec2& location, int id) {
    director()->getEventDispatcher()->handleTouchMoved(id, location);
}
void HeadlessDriver::touchEnded(const Vec2& location, int id) {
    director()->getEventDispatcher()->handleTouchEnded(id, location);
}
void HeadlessDriver::touchCancelled(const Vec2& location, int id) {
    director()->getEventDispatcher()->handleTouchCancelled(id, location);
}
void HeadlessDriver::tap(const Vec2& location, int id) {
    touchBegan(location, id);
    // One frame of DEFAULT_DT. No frame follows the end of the touch, so a caller that needs one
    // must step again.
    step();
    touchEnded(location, id);
}

void HeadlessDriver::keyPressed(EventKeyboard::KeyCode code) {
    director()->getEventDispatcher()->handleKeyPressed(code);
}
void HeadlessDriver::keyReleased(EventKeyboard::KeyCode code) {
    director()->getEventDispatcher()->handleKeyReleased(code);
}
void HeadlessDriver::pressKey(EventKeyboard::KeyCode code) {
    // Unlike tap, no frame runs between the two events.
    keyPressed(code);
    keyReleased(code);
}

}  // namespace tide
