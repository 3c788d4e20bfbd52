#pragma once

#include <initializer_list>
#include <vector>

#include "tide/actions/Action.h"
#include "tide/base/Color.h"
#include "tide/base/Geometry.h"

namespace tide {

// An action spread over a duration. Each step adds the frame's dt to the elapsed time and applies
// progress min(1, elapsed / duration), starting with the first step after the action started; the
// action is done once elapsed reaches the duration, with the exact end values applied.
class ActionInterval : public FiniteTimeAction {
  public:
    bool isDone() const override { return _elapsed >= _duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInterval* clone() const override = 0;

    float getElapsed() const { return _elapsed; }
    // Time run past the end in the last step, which loops carry into the next round.
    float getOvershoot() const { return _elapsed > _duration ? _elapsed - _duration : 0.0f; }

    bool initWithDuration(float duration);

  protected:
    float _elapsed = 0.0f;
};

// Runs actions one after the other. Time left over when one ends goes to the next, so nested
// sequences, spawns and repeats end exactly after the sum of their durations.
class Sequence : public ActionInterval {
  public:
    // Null entries are skipped, so a trailing nullptr is harmless.
    template <typename... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

  private:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<float> _ends;                 // cumulative end time of each action
    size_t _next = 0;                         // first action not finished yet
    bool _nextStarted = false;
};

// Runs actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    // Null entries are skipped, so a trailing nullptr is harmless.
    template <typename... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

  private:
    std::vector<FiniteTimeAction*> _actions;  // retained
    std::vector<bool> _finished;
};

// Runs an action `times` times in a row.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return _inner.get(); }
    bool init(FiniteTimeAction* action, unsigned times);

  private:
    RefPtr<FiniteTimeAction> _inner;
    unsigned _times = 1;
    unsigned _completed = 0;
};

// Runs an action again and again until it is stopped; never done.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return _inner.get(); }
    bool init(ActionInterval* action);

  private:
    RefPtr<ActionInterval> _inner;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    bool init(float duration) { return initWithDuration(duration); }
};

// Moves by a distance. Several moves on one node add up: each applies only its own change
// since its last step, so other movements of the node are kept.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, const Vec2& delta);

  protected:
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, const Vec2& position);

  private:
    Vec2 _end;
    Vec2 _start;
};

// Parabolic hops: `jumps` arcs of the given height while travelling by delta.
class JumpBy : public ActionInterval {
  public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, const Vec2& delta, float height, int jumps);

  protected:
    Vec2 _delta;
    float _height = 0;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _previous;
};

class JumpTo : public JumpBy {
  public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, const Vec2& position, float height, int jumps);

  private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, float scaleX, float scaleY);

  protected:
    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor) {
        return create(duration, factor, factor);
    }
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

  private:
    float _factorX = 1, _factorY = 1;
};

// Turns the shorter way to an absolute angle (degrees clockwise).
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, float degrees);

  private:
    float _end = 0;
    float _start = 0;
    float _diff = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, float degrees);

  private:
    float _delta = 0;
    float _start = 0;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, uint8_t opacity);

  protected:
    uint8_t _end = 255;
    uint8_t _start = 255;
};

// To fully opaque.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
};

// To fully transparent.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b) {
        return create(duration, Color3B(r, g, b));
    }
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool init(float duration, const Color3B& color);

  private:
    Color3B _end;
    Color3B _start;
};

// Toggles visibility `times` times; the node gets its visibility back when the action stops.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool init(float duration, int times);

  private:
    int _times = 1;
    bool _originalVisible = true;
};

// Drives a node's percentage hook (ProgressTimer) from its current value or from a given one.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    void update(float t) override;
    bool init(float duration, float fromPercentage, float toPercentage);

  protected:
    float _from = 0;
    float _to = 100;
};

class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
};

}  // namespace tide
