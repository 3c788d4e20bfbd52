/*
 * Runs actions that do all their work in one call. Both step(), which ignores dt, and a direct
 * update() from a container lead to the same done flag, which lets execute() through once per
 * start. Starting the action again clears the flag, so a repeated action does its work in every
 * round.
 */
#include "tide/actions/ActionInstant.h"

#include "tide/scene/Node.h"

namespace tide {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    update(1.0f);
}

void ActionInstant::update(float t) {
    if (_done) return;
    // Set before execute(), so a callback that gets back to this action cannot run the work twice,
    // and no member is touched after a call that may have freed it.
    _done = true;
    execute();
}

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createAutoreleased<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    _callback = std::move(callback);
    return true;
}

CallFunc* CallFunc::clone() const {
    // The function object is copied: values it captured are duplicated, while captured pointers
    // still lead to the same objects.
    return create(_callback);
}

void CallFunc::execute() {
    if (!_callback) return;
    // A copy: the callback may stop this very action, which may drop the last reference to it.
    auto callback = _callback;
    callback();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createAutoreleased<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    _callback = std::move(callback);
    return true;
}

CallFuncN* CallFuncN::clone() const {
    return create(_callback);
}

void CallFuncN::execute() {
    if (!_callback) return;
    auto callback = _callback;
    // The target is read before the call begins, so the callback gets the node even if it then
    // stops this action.
    callback(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>(cleanup);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
void RemoveSelf::execute() {
    // Removing the node can stop the container running this action, which is why containers check
    // their target after each child update.
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Hide* Hide::create() {
    return createAutoreleased<Hide>();
}
Hide* Hide::clone() const {
    return create();
}
void Hide::execute() {
    if (_target) _target->setVisible(false);
}

Show* Show::create() {
    return createAutoreleased<Show>();
}
Show* Show::clone() const {
    return create();
}
void Show::execute() {
    if (_target) _target->setVisible(true);
}

ToggleVisibility* ToggleVisibility::create() {
    return createAutoreleased<ToggleVisibility>();
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
void ToggleVisibility::execute() {
    // Uses the visibility at the moment it runs, not at creation.
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    return createAutoreleased<Place>(position);
}
Place* Place::clone() const {
    return create(_position);
}
void Place::execute() {
    if (_target) _target->setPosition(_position);
}

}  // namespace tide
