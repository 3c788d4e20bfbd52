#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"
#include "tide/core/EventAcceleration.h"
#include "tide/core/EventController.h"
#include "tide/core/EventKeyboard.h"
#include "tide/core/EventTouch.h"

namespace tide {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class Node;
class Touch;

// Delivers events to listeners. Order: fixed priorities below zero (ascending), then scene-graph
// listeners (topmost node in draw order first), then fixed priorities above zero (ascending);
// equal priorities in the order they were added.
//
// Adding or removing listeners while an event is being delivered is safe: a removed listener
// hears nothing more, a new one starts with the next dispatch.
//
// The dispatcher retains registered listeners.
class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The listener hears events while `node` is running and not paused; it is removed when the
    // node is cleaned up. A listener can be registered once only.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene-graph band); 0 is moved to 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // Disabled: nothing is delivered at all.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Entry points for backends and the headless driver; locations in design coordinates.
    void handleTouchBegan(int id, const Vec2& location);
    void handleTouchMoved(int id, const Vec2& location);
    void handleTouchEnded(int id, const Vec2& location);
    void handleTouchCancelled(int id, const Vec2& location);
    void handleKeyPressed(EventKeyboard::KeyCode code);
    void handleKeyReleased(EventKeyboard::KeyCode code);
    void handleAcceleration(const Acceleration& acceleration);
    // Game controllers: pad 0 to MAX_PADS - 1. A button or axis of a pad that is not connected
    // is ignored, and so are a button that is already where it goes and an axis that does not
    // move; a pad that leaves forgets its buttons and axes without further events.
    //
    // Every screen answers the keyboard, so a pad also speaks as keys, right after its own event
    // (dispatched here, not through handleKeyPressed): B is the back key, A is Enter, the d-pad
    // and the left stick pushed past half way are the arrow keys.
    void handlePadConnected(int pad);
    void handlePadDisconnected(int pad);
    void handlePadButton(int pad, EventController::Button button, bool pressed);
    void handlePadAxis(int pad, EventController::Axis axis, float value);
    // The pad's buttons and axes as its events left them (all released when not connected).
    const PadState& getPadState(int pad) const;
    // The lowest pad number that no connected pad holds; MAX_PADS when all are taken.
    int firstFreePad() const;

    // Fingers currently down.
    size_t getActiveTouchCount() const { return _touches.size(); }
    // Forgets fingers that are down and pads' pressed buttons without telling anyone (used when
    // resetting the engine); connected pads stay connected.
    void clearTouches();

    bool hasEventListener(const std::string& listenerId) const;
    size_t getListenerCount() const;

  private:
    // Registers with a node (scene-graph order, priority 0) or with no node (fixedPriority).
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    std::vector<RefPtr<EventListener>> sortedListeners(const std::string& listenerId);
    void dispatchTouch(EventTouch& event, Touch* touch);
    // A touch that ended or was cancelled: dispatched once more at its last place, then forgotten.
    void finishTouch(int id, const Vec2& location, EventTouch::EventCode code);
    void forEachListenerOfTarget(Node* node, bool recursive,
                                 const std::function<void(EventListener*)>& fn);
    bool listenerMayHear(const EventListener* listener) const;
    // Ends a listener's registration and its tie to a node.
    void unregisterListener(EventListener* listener);

    std::unordered_map<std::string, std::vector<RefPtr<EventListener>>> _listeners;
    // How many registered listeners each node has: a node is removed from the scene far more often
    // than it has listeners, and its removal then asks for nothing.
    std::unordered_map<const Node*, size_t> _listenersOfNode;
    std::map<int, RefPtr<Touch>> _touches;
    PadState _pads[EventController::MAX_PADS];
    // Which arrow key each pad's left stick holds down (KEY_NONE: none).
    EventKeyboard::KeyCode _stickKeys[EventController::MAX_PADS][2] = {};
    void dispatchKey(EventKeyboard::KeyCode code, bool pressed);
    void stickKey(int pad, int axis, float value);
    unsigned long long _arrivalCounter = 0;
    bool _enabled = true;
};

}  // namespace tide
