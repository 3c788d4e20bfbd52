/*
 * Maps the progress of an interval action to a frame index counted across all loops, and sets the
 * node's display frame only when that index changes. The frame shown at the start is kept if the
 * animation asks for it, and stop() puts it back.
 */
#include "tide/actions/Animate.h"

#include <algorithm>

#include "tide/resources/SpriteFrame.h"
#include "tide/scene/Node.h"

namespace tide {

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>(animation);
}

namespace {
// An animation always plays at least once.
unsigned loopsOf(const Animation* animation) {
    return std::max(1u, animation->getLoops());
}
}  // namespace

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    _animation = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(loopsOf(animation)));
}

Animate* Animate::clone() const {
    return create(_animation->clone());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalFrame = _animation->getRestoreOriginalFrame() ? target->getDisplayFrame() : nullptr;
    // No real index is negative, so the first update always sets a frame.
    _shownIndex = -1;
}

void Animate::stop() {
    if (_target && _originalFrame) _target->setDisplayFrame(_originalFrame.get());
    _originalFrame.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!_target) return;
    const auto& frames = _animation->getFrames();
    if (frames.empty()) return;
    const long total = static_cast<long>(frames.size() * loopsOf(_animation.get()));
    // With 4 frames and 2 loops, total is 8: t = 0.6 gives index 4, frame 0 of the second loop. At
    // t = 1 the index is 7, since 8 would wrap round to frame 0.
    long index = t >= 1.0f ? total - 1 : static_cast<long>(std::max(0.0f, t) * total);
    index = std::min(index, total - 1);
    if (index == _shownIndex) return;
    _shownIndex = index;
    _target->setDisplayFrame(frames[static_cast<size_t>(index) % frames.size()].get());
}

}  // namespace tide
