/*
 * Declares actions that need no time of their own but can stand in sequences, spawns and repeats
 * beside timed ones. The base class decides when the work happens; a subclass supplies execute()
 * for the effect, clone() for a fresh copy and init() for its parameters. None of them sets a
 * duration, so it stays 0 and adds nothing to a sequence's length.
 */
#pragma once

#include <functional>

#include "tide/actions/Action.h"
#include "tide/base/Geometry.h"

namespace tide {

// Happens at once: the first step applies it and the action is done.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Does the instant's work once per start, however often it is called.
    void update(float t) override;
    ActionInstant* clone() const override = 0;

  protected:
    // The effect itself, reached only through update(), which has already marked the action done.
    virtual void execute() = 0;

  private:
    // Cleared by a start but not by stop(), so a stopped action still reports that it is done.
    bool _done = false;
};

// Calls a function without arguments. Objects the function captured by pointer are not retained
// here and must live until it has run.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> callback);
    CallFunc* clone() const override;
    bool init(std::function<void()> callback);

  protected:
    void execute() override;

  private:
    std::function<void()> _callback;
};

// Calls back with the target node.
class CallFuncN : public ActionInstant {
  public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    CallFuncN* clone() const override;
    bool init(std::function<void(Node*)> callback);

  protected:
    void execute() override;

  private:
    std::function<void(Node*)> _callback;
};

// Removes the target from its parent.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    bool init(bool cleanup) {
        _cleanup = cleanup;
        return true;
    }

  protected:
    void execute() override;

  private:
    // Handed to removeFromParentAndCleanup as it is.
    bool _cleanup = true;
};

// Makes the target invisible, and stopping the action does not undo that.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    bool init() { return true; }

  protected:
    void execute() override;
};

// The counterpart of Hide; it has no effect on a target that is already visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    bool init() { return true; }

  protected:
    void execute() override;
};

// Flips the visibility it finds, so two runs on the same node cancel out.
class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    bool init() { return true; }

  protected:
    void execute() override;
};

// Sets the position.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    bool init(const Vec2& position) {
        _position = position;
        return true;
    }

  protected:
    void execute() override;

  private:
    // Replaces the node's position rather than adding to it, so repeating the action moves nothing
    // further.
    Vec2 _position;
};

}  // namespace tide
