#pragma once

#include <string>
#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class SpriteFrame;

// Frames shown in order, each for delayPerUnit seconds, the whole run `loops` times; an endless
// run is the repeat-forever action's job.
class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned loops = 1);
    bool init() { return true; }
    bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops);
    // The same under the names Animate was written against.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.0f, unsigned loops = 1) {
        return create(frames, delayPerUnit, loops);
    }
    // A copy sharing the frames.
    Animation* clone() const;

    // A null frame (a name the caches lack) is skipped, so a missing picture leaves a gap
    // rather than a hole that crashes later.
    void addSpriteFrame(SpriteFrame* frame);
    // A frame made of the whole picture of the file; skipped when it cannot be loaded.
    void addSpriteFrameWithFile(const std::string& filename);

    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    // Seconds of one loop.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

  private:
    std::vector<RefPtr<SpriteFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace tide
