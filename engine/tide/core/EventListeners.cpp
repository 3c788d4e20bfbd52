/*
 * Builds the listeners and turns events into callback calls. Custom and acceleration listeners
 * receive their callback at creation, while touch and keyboard listeners have theirs assigned
 * afterwards. The onEvent methods cast without checking, so the dispatcher must match event and
 * listener types first. Touch listeners are driven through their claim list instead.
 */
#include <algorithm>

#include "tide/core/EventListenerAcceleration.h"
#include "tide/core/EventListenerCustom.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/EventTouch.h"

namespace tide {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, Callback callback) {
    setListenerId(eventName);
    _callback = std::move(callback);
    return true;
}

void EventListenerCustom::onEvent(Event* event) {
    if (_callback) _callback(static_cast<EventCustom*>(event));
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

// Compares addresses, not finger ids, so a claim must be released before its touch object goes
// away.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    return std::find(_claimed.begin(), _claimed.end(), touch) != _claimed.end();
}

void EventListenerTouchOneByOne::claim(const Touch* touch) {
    // Keeps one entry per touch.
    if (!hasClaimed(touch)) _claimed.push_back(touch);
}

void EventListenerTouchOneByOne::releaseClaim(const Touch* touch) {
    // Does nothing for an unclaimed touch; the dispatcher relies on this when it sweeps all touch
    // listeners.
    _claimed.erase(std::remove(_claimed.begin(), _claimed.end(), touch), _claimed.end());
}

// Touch delivery needs the claim bookkeeping, so the dispatcher calls the callbacks itself.
void EventListenerTouchOneByOne::onEvent(Event* event) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    if (key->isPressed()) {
        if (onKeyPressed) onKeyPressed(key->getKeyCode(), event);
    } else if (onKeyReleased) {
        onKeyReleased(key->getKeyCode(), event);
    }
}

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return createAutoreleased<EventListenerAcceleration>(std::move(callback));
}

void EventListenerAcceleration::onEvent(Event* event) {
    if (!_callback) return;
    // The callback gets a changeable copy, so its edits do not reach the next listener.
    Acceleration acc = static_cast<EventAcceleration*>(event)->getAcceleration();
    _callback(&acc, event);
}

}  // namespace tide
