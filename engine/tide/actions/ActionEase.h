#pragma once

#include "tide/actions/ActionInterval.h"

namespace tide {

// Runs an inner action with its progress reshaped by an easing curve; every curve maps 0 to 0
// and 1 to 1, so the inner action still ends on its exact end values.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner.get(); }
    bool initWithAction(ActionInterval* action);

    // The curve, t in [0, 1].
    virtual float ease(float t) const = 0;

  protected:
    RefPtr<ActionInterval> _inner;
};

// The curves shaped by a rate (the power of t).
class EaseWithRate : public ActionEase {
  public:
    bool init(ActionInterval* action, float rate);

  protected:
    float _rate = 2;
};

// t^rate: slow start.
class EaseIn : public EaseWithRate {
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    float ease(float t) const override;
};

// t^(1/rate): slow end.
class EaseOut : public EaseWithRate {
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    float ease(float t) const override;
};

// Slow start and end.
class EaseInOut : public EaseWithRate {
  public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    float ease(float t) const override;
};

// Fast start that settles exponentially.
class EaseExponentialOut : public ActionEase {
  public:
    static EaseExponentialOut* create(ActionInterval* action);
    EaseExponentialOut* clone() const override;
    float ease(float t) const override;
    bool init(ActionInterval* action) { return initWithAction(action); }
};

// Pulls back a little at both ends (overshoots below 0 and above 1 on the way).
class EaseBackInOut : public ActionEase {
  public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    float ease(float t) const override;
    bool init(ActionInterval* action) { return initWithAction(action); }
};

}  // namespace tide
