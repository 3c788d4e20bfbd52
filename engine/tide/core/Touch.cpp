/*
 * Creates touches and moves them along; the start location changes only when setTouchInfo begins a
 * new touch.
 */
#include "tide/core/Touch.h"

namespace tide {

Touch* Touch::create(int id, const Vec2& location) {
    return createAutoreleased<Touch>(id, location);
}

void Touch::setTouchInfo(int id, const Vec2& location) {
    _id = id;
    _location = _previousLocation = _startLocation = location;
}

void Touch::moveTo(const Vec2& location) {
    // Saved before the overwrite, or getDelta would always be zero.
    _previousLocation = _location;
    _location = location;
}

}  // namespace tide
