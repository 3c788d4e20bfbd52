/*
 * Maps a window point to design space, scaling each axis on its own.
 */
#include "tide/base/WindowMapping.h"

namespace tide {

Vec2 windowToDesign(const Vec2& windowPoint, const Size& windowSize, const Rect& visibleArea) {
    if (windowSize.width <= 0 || windowSize.height <= 0) return visibleArea.origin;
    float x = windowPoint.x / windowSize.width * visibleArea.size.width;
    // With window height 600 and visible height 576, y 150 gives 432.
    float y = (1.0f - windowPoint.y / windowSize.height) * visibleArea.size.height;
    return Vec2(visibleArea.origin.x + x, visibleArea.origin.y + y);
}

}  // namespace tide
