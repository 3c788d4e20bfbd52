#include "tide/resources/Animation.h"

#include "tide/resources/SpriteFrame.h"

namespace tide {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    if (animation) animation->initWithSpriteFrames(frames, delayPerUnit, loops);
    return animation;
}

bool Animation::initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                     unsigned loops) {
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    setDelayPerUnit(delayPerUnit);
    setLoops(loops);
    return true;
}

Animation::~Animation() {
    for (SpriteFrame* f : _frames) f->release();
}

Animation* Animation::clone() const {
    Animation* copy = createWithSpriteFrames(_frames, _delayPerUnit, _loops);
    if (copy) copy->setRestoreOriginalFrame(_restoreOriginalFrame);
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    frame->retain();
    _frames.push_back(frame);
}

}  // namespace tide
