#pragma once

#include <vector>

#include "tide/base/Ref.h"

namespace tide {

class SpriteFrame;

// A flip-book: sprite frames shown for delayPerUnit seconds each, played `loops` times.
class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit = 0.0f, unsigned loops = 1);
    ~Animation() override;

    bool init() { return true; }
    bool initWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                              unsigned loops);
    Animation* clone() const;

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }  // retained

    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    // 0 is read as 1: an animation always plays at least once.
    void setLoops(unsigned loops) { _loops = loops == 0 ? 1 : loops; }
    unsigned getLoops() const { return _loops; }
    // Whether the node shows the frame it had before once the animation stops.
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

    // One pass through the frames, in seconds.
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }

  private:
    std::vector<SpriteFrame*> _frames;
    float _delayPerUnit = 0.0f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace tide
