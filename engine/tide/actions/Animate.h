#pragma once

#include "tide/actions/ActionInterval.h"
#include "tide/resources/Animation.h"

namespace tide {

class SpriteFrame;

// Plays an Animation on a node through its display-frame hook (Sprite shows the frame). Lasts
// the animation's duration times its loops and ends on the last frame.
class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation.get(); }
    bool init(Animation* animation);

  private:
    RefPtr<Animation> _animation;
    RefPtr<SpriteFrame> _originalFrame;
    long _shownIndex = -1;
};

}  // namespace tide
