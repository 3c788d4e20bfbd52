/*
 * Turns elapsed time into changes on a node. ActionInterval::step() adds up time and passes
 * progress to update(), where each action applies it to values read from the node at its start, so
 * a start must come before any update. Sequence, Spawn and Repeat start and stop their children
 * themselves and hand them progress directly, while RepeatForever steps its inner action with real
 * time. A child's update can stop the whole action and clear _target, so the containers check it
 * before going on.
 */
#include "tide/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "tide/scene/Node.h"

namespace tide {

namespace {
// Returns the end value itself at the end, since from + (to - from) can miss it by a rounding
// error.
float lerp(float from, float to, float t) {
    return t >= 1.0f ? to : from + (to - from) * t;
}

uint8_t lerpChannel(uint8_t from, uint8_t to, float t) {
    if (t >= 1.0f) return to;
    const float v = static_cast<float>(from) + (static_cast<float>(to) - from) * t;
    // An easing may pass progress below 0: fading from 0 to 255 at t = -0.1 gives -25.5, which
    // does not fit a uint8_t and is held at 0.
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// Takes one reference per entry, to be given back by releaseAll(). Nulls are dropped here, so the
// containers' loops need no check for them.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> kept;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        kept.push_back(a);
    }
    return kept;
}

// The copies come from create() and are autoreleased; the new container's init() retains them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> copies;
    for (FiniteTimeAction* a : actions) copies.push_back(a->clone());
    return copies;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}
}  // namespace

// --- ActionInterval ------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // A negative or NaN duration fails the comparison and becomes 0.
    _duration = duration > 0 ? duration : 0.0f;
    _elapsed = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    // Negative dt is ignored, so an action never runs backwards. The sum may pass _duration;
    // RepeatForever makes use of the excess.
    if (dt > 0) _elapsed += dt;
    // A zero duration counts as finished on the first step, which also keeps it out of the
    // division below.
    const bool finished = _elapsed >= _duration;
    update(finished ? 1.0f : _elapsed / _duration);
}

// --- Sequence ------------------------------------------------------------------------------

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions = retainAll(actions);
    float end = 0;
    // Each entry of _ends is the time at which that action finishes: durations 1, 0 and 2 give 1,
    // 1 and 3.
    for (FiniteTimeAction* a : _actions) {
        end += a->getDuration();
        _ends.push_back(end);
    }
    return initWithDuration(end);
}

Sequence::~Sequence() {
    releaseAll(_actions);
}

Sequence* Sequence::clone() const {
    return createWithVector(cloneAll(_actions));
}

// No child starts here. Each is started when its turn comes, so it reads the node as the actions
// before it left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _next = 0;
    _nextStarted = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped in update() and later ones
    // have not started.
    if (_nextStarted && _next < _actions.size() && _actions[_next]->getTarget())
        _actions[_next]->stop();
    _nextStarted = false;
    ActionInterval::stop();
}

// Finishes every child whose end has passed, then gives the current one its share. With ends 1, 1
// and 3, a jump to t = 0.5 means now = 1.5: the first two complete in order and the third starts
// and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    if (!_target || _actions.empty()) return;
    const float total = _ends.back();
    const bool atEnd = t >= 1.0f;
    // Absolute time into the sequence; every action before it is finished with its end values,
    // so whatever a long frame overshoots one action by goes to the next.
    const float now = atEnd ? total : (t <= 0 ? 0.0f : t * total);
    while (_next < _actions.size()) {
        FiniteTimeAction* action = _actions[_next];
        const float start = _next == 0 ? 0.0f : _ends[_next - 1];
        const float end = _ends[_next];
        if (!_nextStarted) {
            if (!atEnd && now < start) break;
            action->startWithTarget(_target);
            _nextStarted = true;
        }
        // atEnd completes all remaining children without comparing times, so rounding in the sums
        // cannot leave one out.
        if (atEnd || now >= end) {
            action->update(1.0f);
            if (!_target) return;  // the action stopped this sequence (removed its node)
            action->stop();
            ++_next;
            _nextStarted = false;
            continue;
        }
        const float span = end - start;
        action->update(span > 0 ? (now - start) / span : 1.0f);
        break;
    }
}

// --- Spawn ---------------------------------------------------------------------------------

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

// Lasts as long as its longest child; with no children the duration is 0.
bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions = retainAll(actions);
    float longest = 0;
    for (FiniteTimeAction* a : _actions) longest = std::max(longest, a->getDuration());
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    releaseAll(_actions);
}

Spawn* Spawn::clone() const {
    return createWithVector(cloneAll(_actions));
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Marks the children already stopped, so that neither update() nor stop() touches them again.
    _finished.assign(_actions.size(), false);
    // All start at once, so each reads the node as it was before any of them changed it.
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (i < _finished.size() && !_finished[i] && _actions[i]->getTarget()) _actions[i]->stop();
    ActionInterval::stop();
}

// Gives each child progress by its own duration: with children of 1 and 4 seconds, t = 0.5 means
// now = 2, so the first completes and is stopped while the second gets 0.5.
void Spawn::update(float t) {
    if (!_target) return;
    const bool atEnd = t >= 1.0f;
    const float now = atEnd ? _duration : std::max(0.0f, t * _duration);
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i];
        const float d = action->getDuration();
        // The test for d <= 0 comes first, so an instant child completes at once and never reaches
        // the division.
        const float local = (atEnd || d <= 0 || now >= d) ? 1.0f : now / d;
        action->update(local);
        // stop() has already dealt with the unfinished children, so none may be updated after
        // this.
        if (!_target) return;
        if (local >= 1.0f) {
            action->stop();
            _finished[i] = true;
        }
    }
}

// --- Repeat --------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    // Zero times gives a zero duration, and the inner action is then never started.
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

// Completes each round whose end has passed, then updates the round in progress. For 3 rounds of 2
// seconds, t = 0.75 means now = 4.5: two rounds are complete and the third gets (4.5 - 4) / 2 =
// 0.25.
void Repeat::update(float t) {
    if (!_target) return;
    const bool atEnd = t >= 1.0f;
    const float d = _inner->getDuration();
    // An inner action without length cannot be placed in time, so its rounds all run in the loop
    // below once the end is reached.
    if (d <= 0 && !atEnd) return;
    const float now = t * _duration;
    while (_completed < _times && (atEnd || now >= d * static_cast<float>(_completed + 1))) {
        _inner->update(1.0f);
        if (!_target) return;
        _inner->stop();
        ++_completed;
        // A restart reads the node afresh, so repeating a MoveBy of 10 three times moves it 30 in
        // all.
        if (_completed < _times) _inner->startWithTarget(_target);
    }
    if (_completed < _times && !atEnd)
        _inner->update(std::max(0.0f, (now - d * static_cast<float>(_completed)) / d));
}

// --- RepeatForever -------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

// Sets no duration, since step() below relies on the inner action's own clock.
bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->getTarget()) _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    _inner->step(dt);
    // The target is checked each time because a callback in the inner action may have stopped this
    // one.
    while (_target && _inner->isDone()) {
        const float overshoot = _inner->getOvershoot();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A round without length runs once per frame rather than forever within one.
        if (_inner->getDuration() <= 0) break;
        _inner->step(overshoot);
    }
}

// --- simple interval actions ---------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>(duration);
}
DelayTime* DelayTime::clone() const {
    return create(_duration);
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}
bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}
MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _previous is where this action last put the node; any difference found later is movement
    // from elsewhere.
    _start = _previous = target->getPosition();
}
void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever else moved the node since the last step is kept.
    _start += _target->getPosition() - _previous;
    // With a delta of 100 the node is at x = 50 at t = 0.5. If something pushes it to 60, _start
    // shifts by 10 and t = 0.6 gives 70, not 60.
    const Vec2 position = _start + _delta * t;
    _target->setPosition(position);
    _previous = position;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}
bool MoveTo::init(float duration, const Vec2& position) {
    _end = position;
    return initWithDuration(duration);
}
MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}
// Writes positions on a fixed line, so unlike MoveBy it overrides other movement of the node.
void MoveTo::update(float t) {
    if (!_target) return;
    _target->setPosition(Vec2(lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t)));
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}
bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    // At least one jump, so the node still makes an arc when given zero or less.
    _jumps = jumps > 0 ? jumps : 1;
    return initWithDuration(duration);
}
JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}
void JumpBy::update(float t) {
    if (!_target) return;
    // frac is the progress within the current jump, and 4 * frac * (1 - frac) is a parabola that
    // peaks at 1. With 2 jumps of height 80, t = 0.125 gives frac 0.25 and a lift of 60. At the
    // end frac is 0, so the node lands.
    const float frac = t >= 1.0f ? 0.0f : std::fmod(t * static_cast<float>(_jumps), 1.0f);
    const float lift = _height * 4.0f * frac * (1.0f - frac);
    _start += _target->getPosition() - _previous;
    const Vec2 position = _start + Vec2(_delta.x * t, _delta.y * t + lift);
    _target->setPosition(position);
    _previous = position;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}
bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    _end = position;
    // The delta depends on where the node is, so it stays zero until startWithTarget() works it
    // out.
    return JumpBy::init(duration, Vec2(), height, jumps);
}
JumpTo* JumpTo::clone() const {
    return create(_duration, _end, _height, _jumps);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - _start;
}
void JumpTo::update(float t) {
    // Lands exactly on _end even if something else moved the node, whereas JumpBy::update() would
    // keep that shift.
    if (_target && t >= 1.0f) {
        _target->setPosition(_end);
        _previous = _end;
        return;
    }
    JumpBy::update(t);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}
bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}
ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (_target) _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    // ScaleTo's init() receives the factors as end values, but those are replaced at every start,
    // so the factors are also kept separately.
    ScaleBy* action = createAutoreleased<ScaleBy>(duration, factorX, factorY);
    if (action) {
        action->_factorX = factorX;
        action->_factorY = factorY;
    }
    return action;
}
ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factorX, _factorY);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Worked out from the scale at this start: a factor of 2 run twice from scale 1 ends at 4.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}
bool RotateTo::init(float duration, float degrees) {
    _end = degrees;
    return initWithDuration(duration);
}
RotateTo* RotateTo::clone() const {
    return create(_duration, _end);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // Picks the shorter way round: from 350 to 10 the difference of -340 becomes 20. The node
    // turns up towards 370, and the last update sets 10, the same angle.
    _diff = std::fmod(_end - _start, 360.0f);
    if (_diff > 180.0f) _diff -= 360.0f;
    if (_diff < -180.0f) _diff += 360.0f;
}
void RotateTo::update(float t) {
    if (!_target) return;
    _target->setRotation(t >= 1.0f ? _end : _start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}
bool RotateBy::init(float duration, float degrees) {
    _delta = degrees;
    return initWithDuration(duration);
}
RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}
void RotateBy::update(float t) {
    // The delta is not reduced to one turn, so 720 degrees makes two full turns.
    if (_target) _target->setRotation(_start + _delta * (t >= 1.0f ? 1.0f : t));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}
bool FadeTo::init(float duration, uint8_t opacity) {
    _end = opacity;
    return initWithDuration(duration);
}
FadeTo* FadeTo::clone() const {
    return create(_duration, _end);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpChannel(_start, _end, t));
}

// Fades up from whatever opacity the node has at the start, not from 0.
FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>(duration, 255);
}
FadeIn* FadeIn::clone() const {
    return create(_duration);
}
FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>(duration, 0);
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}
bool TintTo::init(float duration, const Color3B& color) {
    _end = color;
    return initWithDuration(duration);
}
TintTo* TintTo::clone() const {
    return create(_duration, _end);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getColor();
}
// Each channel moves on its own, so the tint runs straight from the start colour to the end
// colour.
void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(lerpChannel(_start.r, _end.r, t), lerpChannel(_start.g, _end.g, t),
                              lerpChannel(_start.b, _end.b, t)));
}

Blink* Blink::create(float duration, int times) {
    return createAutoreleased<Blink>(duration, times);
}
bool Blink::init(float duration, int times) {
    // Keeps the count at 1 or more, since update() divides by it.
    _times = times > 0 ? times : 1;
    return initWithDuration(duration);
}
Blink* Blink::clone() const {
    return create(_duration, _times);
}
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}
void Blink::stop() {
    // Restores the visibility found at the start, even when interrupted while hidden. It must run
    // before the base stop() clears the target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}
void Blink::update(float t) {
    if (!_target || t >= 1.0f) return;
    // Each blink is hidden for its first half and visible for its second: with 2 blinks a slice is
    // 0.5, so the node is hidden up to t = 0.25 and shown until just before 0.5. The end is left
    // to stop().
    const float slice = 1.0f / static_cast<float>(_times);
    _target->setVisible(std::fmod(t, slice) > slice * 0.5f);
}

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    return createAutoreleased<ProgressFromTo>(duration, from, to);
}
bool ProgressFromTo::init(float duration, float from, float to) {
    _from = from;
    _to = to;
    return initWithDuration(duration);
}
ProgressFromTo* ProgressFromTo::clone() const {
    return create(_duration, _from, _to);
}
void ProgressFromTo::update(float t) {
    if (_target) _target->setPercentage(lerp(_from, _to, t));
}

ProgressTo* ProgressTo::create(float duration, float percentage) {
    // The 0 only fills the place of the start value, which startWithTarget() reads from the node.
    return createAutoreleased<ProgressTo>(duration, 0.0f, percentage);
}
ProgressTo* ProgressTo::clone() const {
    return create(_duration, _to);
}
void ProgressTo::startWithTarget(Node* target) {
    ProgressFromTo::startWithTarget(target);
    // Read at each start, so a clone needs only the end percentage and a rerun continues from the
    // current one.
    _from = target->getPercentage();
}

}  // namespace tide
