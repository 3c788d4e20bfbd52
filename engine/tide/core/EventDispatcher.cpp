/*
 * Routes input and named events to registered listeners. The handle methods update the touch and
 * pad tables where there is such state, build an event on the stack and pass it to dispatchEvent,
 * which calls the listeners before it returns. Listeners sit in _listeners under a string id;
 * sortedListeners copies and orders one id's list, and listenerMayHear is asked again just before
 * each call. Touches take their own path, where a listener that accepts the beginning claims the
 * finger and alone hears the rest with any other claimants. Pad buttons and the left stick also
 * produce key events.
 */
#include "tide/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventListenerAcceleration.h"
#include "tide/core/EventListenerCustom.h"
#include "tide/core/EventListenerController.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/EventTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Node.h"
#include "tide/scene/Scene.h"

namespace tide {

namespace {

// Null for custom events: their listener id is the event's own name, which dispatchEvent fills in.
const char* listenerIdFor(const Event* event) {
    switch (event->getType()) {
        case Event::Type::TOUCH:
            return EventListenerTouchOneByOne::LISTENER_ID;
        case Event::Type::KEYBOARD:
            return EventListenerKeyboard::LISTENER_ID;
        case Event::Type::ACCELERATION:
            return EventListenerAcceleration::LISTENER_ID;
        case Event::Type::CONTROLLER:
            return EventListenerController::LISTENER_ID;
        case Event::Type::CUSTOM:
            break;
    }
    return nullptr;
}

EventListener::Type listenerTypeFor(const Event* event) {
    switch (event->getType()) {
        case Event::Type::TOUCH:
            return EventListener::Type::TOUCH_ONE_BY_ONE;
        case Event::Type::KEYBOARD:
            return EventListener::Type::KEYBOARD;
        case Event::Type::ACCELERATION:
            return EventListener::Type::ACCELERATION;
        case Event::Type::CONTROLLER:
            return EventListener::Type::CONTROLLER;
        case Event::Type::CUSTOM:
            break;
    }
    return EventListener::Type::CUSTOM;
}

// Draw order of every node under the scene: children with negative z, the node, the others.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order) {
    // Sorts a copy, so the node's own child list keeps its order.
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder())
            return a->getLocalZOrder() < b->getLocalZOrder();
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], order);
    // The right side is evaluated first in C++17, so the size is taken before the insertion and
    // numbering starts at 0. A scene with children at z -1 and z 0 gives the first child 0, the
    // scene 1 and the second child 2.
    order[node] = order.size();
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order);
}

bool isDescendantOrSelf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Maps nodes to draw indexes for one scene at one hierarchy version. The pointers are just lookup
// keys and hold no reference, so the map means nothing once either has changed.
struct DrawOrderCache {
    std::unordered_map<const Node*, size_t> order;
    unsigned long long version = ~0ULL;
    const Scene* scene = nullptr;
};

DrawOrderCache& drawOrderCache() {
    static DrawOrderCache cache;
    return cache;
}

// Walks the tree again only when the running scene or the hierarchy version differs from the
// cached one, so events in an unchanged scene share one walk. Anything that alters draw order must
// therefore change Node::getHierarchyVersion(). Without a scene the map is empty. The reference is
// to the shared cache, which a later call may refill.
const std::unordered_map<const Node*, size_t>& currentDrawOrder() {
    DrawOrderCache& cache = drawOrderCache();
    Scene* scene = Director::getInstance()->getRunningScene();
    if (cache.scene != scene || cache.version != Node::getHierarchyVersion()) {
        cache.order.clear();
        if (scene) collectDrawOrder(scene, cache.order);
        cache.scene = scene;
        cache.version = Node::getHierarchyVersion();
    }
    return cache.order;
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Listeners that others still hold are marked unregistered and lose their node, rather than
// appearing to belong to a dispatcher that is gone.
EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (node) addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    // Zero becomes 1, so such a listener ranks by arrival among those of priority 1, after the
    // scene-graph listeners.
    addListener(listener, nullptr, fixedPriority == 0 ? 1 : fixedPriority);
}

// The node, priority and arrival number are stored in the listener itself, so it can be registered
// in one place at a time. A null, already registered or callback-less listener is turned away with
// nothing changed.
void EventDispatcher::addListener(EventListener* listener, Node* node, int fixedPriority) {
    if (!listener) return;
    if (listener->_registered) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: listener has no callback");
        return;
    }
    listener->_node = node;
    // This count lets forEachListenerOfTarget return early for nodes without listeners;
    // unregisterListener takes it back down.
    if (node) ++_listenersOfNode[node];
    listener->_fixedPriority = fixedPriority;
    listener->_registered = true;
    // Grows with each registration and settles ties in sortedListeners, where the earlier listener
    // goes first.
    listener->_arrival = ++_arrivalCounter;
    // The list holds a reference, which keeps the listener alive until it is removed.
    _listeners[listener->getListenerId()].emplace_back(listener);
}

// The event name serves as the listener id, and priority 1 puts the listener in the band after the
// scene-graph ones. Keep the returned pointer to remove this listener alone.
EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (!listener) return nullptr;
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

namespace {
void forgetClaims(EventListener* listener) {
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->forgetClaims();
}
}  // namespace

// Clears the listener's own state and the node count but leaves _listeners to the caller, who must
// take the entry out. A dispatch under way still holds the listener in its copy; the cleared
// _registered flag is what makes listenerMayHear skip it.
void EventDispatcher::unregisterListener(EventListener* listener) {
    listener->_registered = false;
    if (listener->_node) {
        auto count = _listenersOfNode.find(listener->_node);
        // The entry goes at zero because forEachListenerOfTarget tests for its presence, not its
        // value. With two listeners on a node the first removal leaves 1, the second erases it.
        if (count != _listenersOfNode.end() && --count->second == 0) _listenersOfNode.erase(count);
        listener->_node = nullptr;
    }
    // Fingers it was following are dropped without an onTouchCancelled call.
    forgetClaims(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Removing a listener twice, or one that was never added, does nothing.
    if (!listener || !listener->_registered) return;
    auto it = _listeners.find(listener->getListenerId());
    if (it == _listeners.end()) return;
    auto& v = it->second;
    for (auto li = v.begin(); li != v.end(); ++li) {
        if (li->get() == listener) {
            RefPtr<EventListener> keep = *li;  // the erase must not be its last reference
            unregisterListener(listener);
            v.erase(li);
            break;
        }
    }
    if (v.empty()) _listeners.erase(it);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = _listeners.find(eventName);
    if (it == _listeners.end()) return;
    std::vector<RefPtr<EventListener>> removed;
    // The list is taken out and its map entry erased before any listener is unregistered, so the
    // loop works on a local vector and the references are dropped at the end.
    removed.swap(it->second);
    _listeners.erase(it);
    for (auto& l : removed) unregisterListener(l.get());
}

void EventDispatcher::forEachListenerOfTarget(Node* node, bool recursive,
                                              const std::function<void(EventListener*)>& fn) {
    // A recursive call can stop early only if no node has listeners at all, since a descendant may
    // have some where this node has none.
    if (recursive ? _listenersOfNode.empty() : _listenersOfNode.count(node) == 0) return;
    // Matches are gathered first because fn may call removeEventListener, which erases from the
    // very lists being walked. The references keep the listeners alive until the last call.
    std::vector<RefPtr<EventListener>> matches;
    for (auto& [id, v] : _listeners)
        for (auto& l : v)
            if (l->_node && (l->_node == node || (recursive && isDescendantOrSelf(l->_node, node))))
                matches.push_back(l);
    for (auto& l : matches) fn(l.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forEachListenerOfTarget(node, recursive, [this](EventListener* l) { removeEventListener(l); });
}

void EventDispatcher::removeAllEventListeners() {
    auto all = std::move(_listeners);
    _listeners.clear();
    for (auto& [id, v] : all)
        for (auto& l : v) unregisterListener(l.get());
}

// Sets a flag on the listeners registered at this moment; one added to the node later is not
// touched.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOfTarget(node, recursive, [](EventListener* l) { l->setPaused(true); });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    forEachListenerOfTarget(node, recursive, [](EventListener* l) { l->setPaused(false); });
}

// Paused and disabled listeners count too.
bool EventDispatcher::hasEventListener(const std::string& listenerId) const {
    auto it = _listeners.find(listenerId);
    return it != _listeners.end() && !it->second.empty();
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (const auto& [id, v] : _listeners) n += v.size();
    return n;
}

// Returns a copy, so callbacks may add and remove listeners freely during a dispatch: a removed
// one stays alive and is skipped, an added one waits for the next event.
std::vector<RefPtr<EventListener>> EventDispatcher::sortedListeners(const std::string& listenerId) {
    std::vector<RefPtr<EventListener>> result;
    auto it = _listeners.find(listenerId);
    if (it == _listeners.end()) return result;
    result = it->second;

    bool anySceneGraph = false;
    for (auto& l : result) anySceneGraph |= l->_node != nullptr;
    static const std::unordered_map<const Node*, size_t> kEmpty;
    // The draw order is looked up only when a listener has a node, so events with fixed listeners
    // alone cost no tree walk.
    const auto& order = anySceneGraph ? currentDrawOrder() : kEmpty;
    // Gives -1 for a node that is not in the running scene, which is how such listeners are found
    // and dropped below.
    auto drawIndex = [&order](const EventListener* l) -> long long {
        auto found = order.find(l->_node);
        return found == order.end() ? -1 : static_cast<long long>(found->second);
    };
    // Band: fixed below zero, scene graph, fixed above zero.
    auto band = [](const EventListener* l) {
        if (l->_node) return 1;
        return l->_fixedPriority < 0 ? 0 : 2;
    };
    std::stable_sort(result.begin(), result.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         // Fixed priorities -5, 1 and 2 with nodes at draw indexes 3 and 7 are
                         // called in the order -5, node 7, node 3, 1, 2. Listeners on the same
                         // node, or with the same priority, fall through to arrival order.
                         int ba = band(a.get()), bb = band(b.get());
                         if (ba != bb) return ba < bb;
                         if (ba == 1) {
                             long long da = drawIndex(a.get()), db = drawIndex(b.get());
                             if (da != db) return da > db;  // topmost first
                         } else if (a->_fixedPriority != b->_fixedPriority) {
                             return a->_fixedPriority < b->_fixedPriority;
                         }
                         return a->_arrival < b->_arrival;
                     });
    if (anySceneGraph) {
        // Scene-graph listeners of nodes outside the running scene hear nothing.
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const RefPtr<EventListener>& l) {
                                        return l->_node && drawIndex(l.get()) < 0;
                                    }),
                     result.end());
    }
    return result;
}

// Asked right before each call rather than when the list is made, so a callback that removes,
// disables or pauses another listener, or pauses its node, takes effect within the same event.
bool EventDispatcher::listenerMayHear(const EventListener* listener) const {
    if (!listener->_registered || !listener->isEnabled() || listener->isPaused()) return false;
    const Node* node = listener->_node;
    return !node || (node->isRunning() && !node->isPaused());
}

void EventDispatcher::dispatchEvent(Event* event) {
    // Events that come while the dispatcher is disabled are dropped, not kept for later.
    if (!_enabled || !event) return;
    if (event->getType() == Event::Type::TOUCH) {
        auto* touchEvent = static_cast<EventTouch*>(event);
        // Each finger goes through the listeners by itself, because claims are held per touch.
        for (Touch* touch : touchEvent->getTouches()) dispatchTouch(*touchEvent, touch);
        return;
    }
    const char* fixedId = listenerIdFor(event);
    const std::string id =
        fixedId ? std::string(fixedId) : static_cast<EventCustom*>(event)->getEventName();
    const EventListener::Type expected = listenerTypeFor(event);
    for (auto& listener : sortedListeners(id)) {
        // A custom event named like a built-in listener id must not reach keyboard or
        // acceleration listeners (nor the other way round): they would misread the event.
        if (listener->getType() != expected || !listenerMayHear(listener.get())) continue;
        event->setCurrentTarget(listener->getAssociatedNode());
        listener->onEvent(event);
        if (event->isStopped()) break;
    }
    // The event may outlive this call in its creator's hands, so it must not go on naming the last
    // listener's node.
    event->setCurrentTarget(nullptr);
}

// Listeners have run by the time this returns, so userData may point at the caller's local data; a
// listener that needs it later must copy it.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName, userData);
    dispatchEvent(&event);
}

// A beginning touch is offered to the listeners in order, and those whose onTouchBegan returns
// true claim it; moves and the end go to claimants alone. If a button above a panel claims and
// swallows the finger, the panel never hears the beginning and so gets none of its moves either.
void EventDispatcher::dispatchTouch(EventTouch& event, Touch* touch) {
    // Callbacks may call clearTouches, which drops the dispatcher's own reference.
    RefPtr<Touch> keepTouch(touch);
    const auto code = event.getEventCode();
    for (auto& ref : sortedListeners(EventListenerTouchOneByOne::LISTENER_ID)) {
        if (ref->getType() != EventListener::Type::TOUCH_ONE_BY_ONE) continue;
        auto* listener = static_cast<EventListenerTouchOneByOne*>(ref.get());
        if (!listenerMayHear(listener)) continue;
        event.setCurrentTarget(listener->getAssociatedNode());
        bool claimed = false;
        if (code == EventTouch::EventCode::BEGAN) {
            if (listener->onTouchBegan && listener->onTouchBegan(touch, &event)) {
                // The callback may have removed its own listener; then it claims nothing.
                if (listener->isRegistered()) listener->claim(touch);
                // Set even when the listener has just removed itself, so that a swallowing
                // listener still keeps the touch from those below.
                claimed = true;
            }
        } else if (listener->hasClaimed(touch)) {
            claimed = true;
            if (code == EventTouch::EventCode::MOVED) {
                if (listener->onTouchMoved) listener->onTouchMoved(touch, &event);
            } else {
                // Released before the callback, which therefore runs with the claim already gone.
                listener->releaseClaim(touch);
                auto& cb = code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                : listener->onTouchCancelled;
                if (cb) cb(touch, &event);
            }
        }
        // A stopped event ends here whether or not this listener claimed the touch; swallowing
        // needs a claim.
        if (event.isStopped()) break;
        if (claimed && listener->isSwallowTouches()) break;
    }
    event.setCurrentTarget(nullptr);
    // The loop above can leave claims behind: it may break before reaching a claimant, and it
    // passes over those that are paused or disabled.
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Nobody may keep a claim on a finger that is gone (its Touch may be reused).
        for (auto& [id, v] : _listeners)
            for (auto& l : v)
                if (l->getType() == EventListener::Type::TOUCH_ONE_BY_ONE)
                    static_cast<EventListenerTouchOneByOne*>(l.get())->releaseClaim(touch);
    }
}

void EventDispatcher::handleTouchBegan(int id, const Vec2& location) {
    // A second beginning for a finger still down first cancels the old touch at its last place, so
    // its claimants are told before a new Touch takes over the id.
    if (_touches.count(id)) handleTouchCancelled(id, _touches[id]->getLocation());
    RefPtr<Touch> touch(Touch::create(id, location));
    _touches[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN, {touch.get()});
    dispatchEvent(&event);
}

void EventDispatcher::handleTouchMoved(int id, const Vec2& location) {
    auto it = _touches.find(id);
    // A move for an unknown finger is ignored, for example one still down when clearTouches ran.
    if (it == _touches.end()) return;
    RefPtr<Touch> touch = it->second;
    touch->moveTo(location);
    EventTouch event(EventTouch::EventCode::MOVED, {touch.get()});
    dispatchEvent(&event);
}

void EventDispatcher::handleTouchEnded(int id, const Vec2& location) {
    finishTouch(id, location, EventTouch::EventCode::ENDED);
}

void EventDispatcher::handleTouchCancelled(int id, const Vec2& location) {
    finishTouch(id, location, EventTouch::EventCode::CANCELLED);
}

void EventDispatcher::finishTouch(int id, const Vec2& location, EventTouch::EventCode code) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    RefPtr<Touch> touch = it->second;
    // Erased before the event goes out, so a callback finds the finger gone and its id free for a
    // new touch.
    _touches.erase(it);
    if (touch->getLocation() != location) touch->moveTo(location);
    EventTouch event(code, {touch.get()});
    dispatchEvent(&event);
}

// Keys have no state table here, unlike pad buttons: repeated calls each send an event.
void EventDispatcher::handleKeyPressed(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, true);
    dispatchEvent(&event);
}

void EventDispatcher::handleKeyReleased(EventKeyboard::KeyCode code) {
    EventKeyboard event(code, false);
    dispatchEvent(&event);
}

void EventDispatcher::handleAcceleration(const Acceleration& acceleration) {
    EventAcceleration event(acceleration);
    dispatchEvent(&event);
}

// Forgets fingers, claims, buttons and sticks without calling any listener. Pads stay connected,
// so they need not be announced again. A button held across this call counts as up, so
// handlePadButton ignores its later release as no change.
void EventDispatcher::clearTouches() {
    for (auto& [id, v] : _listeners)
        for (auto& l : v) forgetClaims(l.get());
    _touches.clear();
    for (int pad = 0; pad < EventController::MAX_PADS; ++pad) {
        const bool connected = _pads[pad].connected;
        _pads[pad] = PadState();
        _pads[pad].connected = connected;
        _stickKeys[pad][0] = _stickKeys[pad][1] = EventKeyboard::KeyCode::KEY_NONE;
    }
}

namespace {

bool isPadNumber(int pad) {
    return pad >= 0 && pad < EventController::MAX_PADS;
}

using Key = EventKeyboard::KeyCode;

// KEY_NONE marks a button without a key; handlePadButton then sends the controller event alone.
Key keyOfButton(EventController::Button button) {
    using B = EventController::Button;
    switch (button) {
        case B::A:
            return Key::KEY_ENTER;
        case B::B:
            return Key::KEY_BACK;
        case B::DPAD_UP:
            return Key::KEY_UP_ARROW;
        case B::DPAD_DOWN:
            return Key::KEY_DOWN_ARROW;
        case B::DPAD_LEFT:
            return Key::KEY_LEFT_ARROW;
        case B::DPAD_RIGHT:
            return Key::KEY_RIGHT_ARROW;
        default:
            return Key::KEY_NONE;
    }
}

// A stick held past this is an arrow key down; it comes up again below the second figure, so a
// stick resting near the line does not flutter.
constexpr float kStickKeyDown = 0.5f;
constexpr float kStickKeyUp = 0.3f;

}  // namespace

void EventDispatcher::handlePadConnected(int pad) {
    // A repeated connection is ignored, so it cannot wipe the buttons and axes of a pad in use.
    if (!isPadNumber(pad) || _pads[pad].connected) return;
    // The state is fresh and marked connected before the event, so a listener that calls
    // getPadState sees the new pad.
    _pads[pad] = PadState();
    _pads[pad].connected = true;
    _stickKeys[pad][0] = _stickKeys[pad][1] = Key::KEY_NONE;
    EventController event(EventController::Kind::CONNECTED, pad);
    dispatchEvent(&event);
}

void EventDispatcher::handlePadDisconnected(int pad) {
    if (!isPadNumber(pad) || !_pads[pad].connected) return;
    // Cleared first, so getPadState already shows the pad as gone when listeners hear of it.
    _pads[pad] = PadState();
    _stickKeys[pad][0] = _stickKeys[pad][1] = Key::KEY_NONE;
    EventController event(EventController::Kind::DISCONNECTED, pad);
    dispatchEvent(&event);
}

void EventDispatcher::handlePadButton(int pad, EventController::Button button, bool pressed) {
    const int b = static_cast<int>(button);
    // Both numbers index fixed arrays, and COUNT itself is out of range. A report that matches the
    // known state is dropped, so a held button sends one press however often it is reported.
    if (!isPadNumber(pad) || !_pads[pad].connected || b < 0 ||
        b >= static_cast<int>(EventController::Button::COUNT) || _pads[pad].buttons[b] == pressed)
        return;
    _pads[pad].buttons[b] = pressed;
    EventController event(
        pressed ? EventController::Kind::BUTTON_PRESSED : EventController::Kind::BUTTON_RELEASED,
        pad, button);
    dispatchEvent(&event);
    // The key follows as a separate event after the controller event, so stopping the first does
    // not stop the second. Pressing A sends BUTTON_PRESSED and then KEY_ENTER.
    if (Key key = keyOfButton(button); key != Key::KEY_NONE) dispatchKey(key, pressed);
}

void EventDispatcher::dispatchKey(EventKeyboard::KeyCode code, bool pressed) {
    EventKeyboard event(code, pressed);
    dispatchEvent(&event);
}

void EventDispatcher::stickKey(int pad, int axis, float value) {
    Key& held = _stickKeys[pad][axis];
    const Key toward = axis == 0 ? (value > 0 ? Key::KEY_RIGHT_ARROW : Key::KEY_LEFT_ARROW)
                                 : (value > 0 ? Key::KEY_UP_ARROW : Key::KEY_DOWN_ARROW);
    const float push = value < 0 ? -value : value;
    // At exactly 0 the direction falls to left or down, but the push is then below kStickKeyUp, so
    // a held key is released either way.
    if (held != Key::KEY_NONE && (push < kStickKeyUp || held != toward)) {
        const Key up = held;
        // held refers to the member, so it is cleared before the event goes out and the key to
        // release is kept in a copy.
        held = Key::KEY_NONE;
        dispatchKey(up, false);
    }
    // A second test rather than an else, so that a reversed stick can press the new key right
    // after releasing the old one.
    if (held == Key::KEY_NONE && push >= kStickKeyDown) {
        held = toward;
        dispatchKey(toward, true);
    }
}

// Drops a value exactly equal to the last one; the smallest change is sent on. Pads that are not
// connected are ignored.
void EventDispatcher::handlePadAxis(int pad, EventController::Axis axis, float value) {
    const int a = static_cast<int>(axis);
    if (!isPadNumber(pad) || !_pads[pad].connected || a < 0 ||
        a >= static_cast<int>(EventController::Axis::COUNT) || _pads[pad].axes[a] == value)
        return;
    _pads[pad].axes[a] = value;
    EventController event(pad, axis, value);
    dispatchEvent(&event);
    // LEFT_X and LEFT_Y are 0 and 1 in the Axis enum, so a serves directly as the second index of
    // _stickKeys. Moving them in the enum would break that. The right stick and the triggers make
    // no keys.
    if (axis == EventController::Axis::LEFT_X || axis == EventController::Axis::LEFT_Y)
        stickKey(pad, a, value);
}

// An invalid number gets a shared, disconnected state instead of an error. For a valid one the
// reference shows later changes too, so copy it to compare over time.
const PadState& EventDispatcher::getPadState(int pad) const {
    static const PadState none;
    return isPadNumber(pad) ? _pads[pad] : none;
}

// With pads 0 and 2 connected this gives 1. When all are taken it gives MAX_PADS, a number
// handlePadConnected ignores.
int EventDispatcher::firstFreePad() const {
    for (int pad = 0; pad < EventController::MAX_PADS; ++pad)
        if (!_pads[pad].connected) return pad;
    return EventController::MAX_PADS;
}

}  // namespace tide
