#pragma once

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

namespace tide {

// One finger (or the mouse). Every location is in design coordinates (origin bottom left, y up).
class Touch : public Ref {
  public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    // Movement since the previous location.
    Vec2 getDelta() const { return _location - _previousLocation; }

    // A new touch starts, previous and start locations equal to location.
    void setTouchInfo(int id, const Vec2& location);
    // The finger moved: the old location becomes the previous one.
    void moveTo(const Vec2& location);

    bool init(int id, const Vec2& location) {
        setTouchInfo(id, location);
        return true;
    }

  private:
    int _id = 0;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

}  // namespace tide
