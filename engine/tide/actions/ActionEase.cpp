/*
 * Reshapes the progress of an inner action through a curve. The ease takes over the inner action's
 * duration and keeps the time itself, passing on start, stop and curved update() calls, so the
 * inner action's step() is not used. Cloning an ease clones the inner action too, since that holds
 * the state of one run.
 */
#include "tide/actions/ActionEase.h"

#include <cmath>

namespace tide {

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // An inner action that has already stopped has no target and is not stopped twice.
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    if (!_target) return;
    // The end bypasses the curve, so rounding in it cannot keep the inner action from receiving
    // exactly 1 and finishing.
    _inner->update(t >= 1.0f ? 1.0f : ease(t));
}

bool EaseWithRate::init(ActionInterval* action, float rate) {
    _rate = rate;
    return initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}
EaseIn* EaseIn::clone() const {
    return create(_inner->clone(), _rate);
}
float EaseIn::ease(float t) const {
    return std::pow(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}
// With rate 2, t = 0.25 already gives 0.5.
float EaseOut::ease(float t) const {
    return std::pow(t, 1.0f / _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}
// Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
// 0.875.
float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, _rate);
    return 1.0f - 0.5f * std::pow(2.0f - t, _rate);
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialOut>(action);
}
EaseExponentialOut* EaseExponentialOut::clone() const {
    return create(_inner->clone());
}
float EaseExponentialOut::ease(float t) const {
    // The formula alone reaches only 1 - 2^-10, about 0.999, at t = 1.
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackInOut>(action);
}
EaseBackInOut* EaseBackInOut::clone() const {
    return create(_inner->clone());
}
float EaseBackInOut::ease(float t) const {
    // The classic back curve with its overshoot scaled for the two halves.
    const float s = 1.70158f * 1.525f;
    // Each half is worked out around its own end: t = 0.25 gives about -0.1 and t = 0.75 about
    // 1.1.
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s)) + 1.0f;
}

}  // namespace tide
