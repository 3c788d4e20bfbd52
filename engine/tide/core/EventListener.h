#pragma once

#include <string>

#include "tide/base/Ref.h"

namespace tide {

class Event;
class Node;

// Base of every listener. A listener is registered either with a fixed priority (lower runs
// first; negative ones run before the scene-graph listeners, positive ones after) or with the
// scene-graph priority of a node (topmost in draw order first). A scene-graph listener only hears
// events while its node is running and not paused.
class EventListener : public Ref {
  public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION, CONTROLLER, CUSTOM };

    Type getType() const { return _type; }
    // Listeners hear the events whose listener id they carry: the event name for custom
    // listeners, a fixed id per type for the others.
    const std::string& getListenerId() const { return _listenerId; }

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // Whether the listener has what it needs to be registered (its callbacks are set).
    virtual bool checkAvailable() const = 0;

    // The dispatcher's bookkeeping.
    bool isRegistered() const { return _registered; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    bool isPaused() const { return _paused; }
    void setPaused(bool paused) { _paused = paused; }

    // Calls the listener's callback for the event.
    virtual void onEvent(Event* event) = 0;

  protected:
    EventListener(Type type, std::string listenerId)
        : _type(type), _listenerId(std::move(listenerId)) {}
    void setListenerId(std::string id) { _listenerId = std::move(id); }

  private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerId;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    unsigned long long _arrival = 0;
};

}  // namespace tide
