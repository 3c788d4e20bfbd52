#pragma once

#include "tide/base/Geometry.h"

namespace tide {

// Where a point of the window lands in design space. The window shows `visibleArea` (design
// pixels, y up) stretched over its whole size; window points count from the top-left corner with
// y down, so y flips. A window of zero size maps everything to the visible area's origin.
Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, const Rect& visibleArea);

}  // namespace tide
