#pragma once

namespace tide {

class Node;

// What a dispatcher hands to listeners. Events live on the dispatcher's caller's stack.
class Event {
  public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, CONTROLLER, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    virtual ~Event() = default;

    Type getType() const { return _type; }
    // Later listeners do not see the event.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called, null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* node) { _currentTarget = node; }

  private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace tide
