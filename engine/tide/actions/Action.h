#pragma once

#include "tide/base/Ref.h"

namespace tide {

class Node;

// Something a node does over time. The ActionManager starts it on a target, steps it once per
// frame with the frame's dt and stops it when it is done (or when it is removed).
class Action : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    // A fresh copy that can run on another target.
    virtual Action* clone() const = 0;

    virtual bool isDone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called when the action completes or is removed; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    // Applies progress t (0 at the start, 1 at the end; easings may overshoot).
    virtual void update(float t) {}

    Node* getTarget() const { return _target; }
    // The node the action last ran on, kept after stop().
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

  protected:
    Action() = default;

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

// An action with a known duration, the kind that sequences, spawns and repeats combine.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;

  protected:
    float _duration = 0.0f;
};

}  // namespace tide
