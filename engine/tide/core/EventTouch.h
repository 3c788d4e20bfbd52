/*
 * Carries one phase of touch input together with the touches it concerns.
 */
#pragma once

#include <vector>

#include "tide/core/Event.h"

namespace tide {

class Touch;

class EventTouch : public Event {
  public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

  private:
    EventCode _code;
    // Not retained: whoever builds the event must keep the touches alive until its dispatch ends.
    std::vector<Touch*> _touches;
};

}  // namespace tide
