/*
 * Creates the listeners and hands events to their callbacks. Except for touches, onEvent casts the
 * event to its concrete type without a check, so a listener must only be given events of its own
 * type, and an unset callback is skipped. The touch listener instead keeps a list of claimed
 * touches.
 */
#include <algorithm>

#include "tide/core/EventListenerAcceleration.h"
#include "tide/core/EventListenerCustom.h"
#include "tide/core/EventListenerController.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/EventTouch.h"

namespace tide {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return createAutoreleased<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, Callback callback) {
    // The event name becomes the listener id: a listener created for "score" is matched by the id
    // "score".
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

bool EventListenerTouchOneByOne::hasClaimed(const Touch* touch) const {
    // Compares addresses, not finger ids. The list does not retain its touches, so a claim has to
    // be released before its touch dies, or a later touch at the same address would count as
    // claimed.
    return std::find(_claimed.begin(), _claimed.end(), touch) != _claimed.end();
}

void EventListenerTouchOneByOne::claim(const Touch* touch) {
    // Claiming twice leaves a single entry.
    if (!hasClaimed(touch)) _claimed.push_back(touch);
}

void EventListenerTouchOneByOne::releaseClaim(const Touch* touch) {
    // A touch that was never claimed leaves the list unchanged.
    _claimed.erase(std::remove(_claimed.begin(), _claimed.end(), touch), _claimed.end());
}

// Touch delivery needs the claim bookkeeping, so the dispatcher calls the callbacks itself.
void EventListenerTouchOneByOne::onEvent(Event* event) {}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

void EventListenerKeyboard::onEvent(Event* event) {
    auto* key = static_cast<EventKeyboard*>(event);
    // A press without onKeyPressed ends here; it does not fall through to onKeyReleased.
    if (key->isPressed()) {
        if (onKeyPressed) onKeyPressed(key->getKeyCode(), event);
    } else if (onKeyReleased) {
        onKeyReleased(key->getKeyCode(), event);
    }
}

EventListenerController* EventListenerController::create() {
    return createAutoreleased<EventListenerController>();
}

void EventListenerController::onEvent(Event* event) {
    auto* pad = static_cast<EventController*>(event);
    using Kind = EventController::Kind;
    switch (pad->getKind()) {
        case Kind::CONNECTED:
            if (onConnected) onConnected(pad->getPad(), event);
            break;
        case Kind::DISCONNECTED:
            if (onDisconnected) onDisconnected(pad->getPad(), event);
            break;
        case Kind::BUTTON_PRESSED:
            if (onButtonPressed) onButtonPressed(pad->getPad(), pad->getButton(), event);
            break;
        case Kind::BUTTON_RELEASED:
            if (onButtonReleased) onButtonReleased(pad->getPad(), pad->getButton(), event);
            break;
        case Kind::AXIS_MOVED:
            if (onAxisMoved) onAxisMoved(pad->getPad(), pad->getAxis(), pad->getValue(), event);
            break;
    }
}

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return createAutoreleased<EventListenerAcceleration>(std::move(callback));
}

void EventListenerAcceleration::onEvent(Event* event) {
    if (!_callback) return;
    // The callback gets the address of this local copy: changes to it do not reach the event, and
    // the pointer is invalid once onEvent returns.
    Acceleration acc = static_cast<EventAcceleration*>(event)->getAcceleration();
    _callback(&acc, event);
}

}  // namespace tide
