#pragma once

#include <functional>
#include <vector>

#include "tide/core/EventListener.h"

namespace tide {

class Touch;

// Touches one at a time. onTouchBegan returns true to claim the touch: only claimers hear its
// moves, end and cancel. A claiming listener that swallows touches hides them from every listener
// after it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static constexpr const char* LISTENER_ID = "__tide_touch_one_by_one";

    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    // True when the listener claimed the touch and has not yet heard its end.
    bool hasClaimed(const Touch* touch) const;

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    void onEvent(Event* event) override;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}
    bool init() { return true; }

    // The dispatcher's claim bookkeeping.
    void claim(const Touch* touch);
    void releaseClaim(const Touch* touch);
    void forgetClaims() { _claimed.clear(); }

  private:
    bool _swallowTouches = false;
    std::vector<const Touch*> _claimed;
};

}  // namespace tide
