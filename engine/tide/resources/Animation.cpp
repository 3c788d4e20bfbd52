/*
 * Builds the frame list of an animation from ready sprite frames or from picture files. Both
 * routes end in addSpriteFrame, which drops nulls, so getDuration counts only the frames that were
 * kept.
 */
#include "tide/resources/Animation.h"

#include "tide/base/Geometry.h"
#include "tide/base/Log.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/Texture2D.h"
#include "tide/resources/TextureCache.h"

namespace tide {

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops) {
    return createAutoreleased<Animation>(frames, delayPerUnit, loops);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    // Three pointers, one of them null, at 0.5 seconds per unit leave two frames and a duration of
    // 1.0 second.
    for (SpriteFrame* f : frames) addSpriteFrame(f);
    _delayPerUnit = delayPerUnit;
    _loops = loops;
    return true;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the list of references: frames added to the copy later stay out of the original.
    copy->_frames = _frames;
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) _frames.emplace_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) {
        log("animation: cannot load frame %s", filename.c_str());
        return;
    }
    Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::create(texture, Rect(0, 0, size.width, size.height)));
}

}  // namespace tide
