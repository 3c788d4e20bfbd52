#pragma once

#include "tide/core/Event.h"

namespace tide {

// Device acceleration in g along the screen axes, with the time of the sample in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class EventAcceleration : public Event {
  public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::ACCELERATION), _acc(acc) {}
    const Acceleration& getAcceleration() const { return _acc; }

  private:
    Acceleration _acc;
};

}  // namespace tide
