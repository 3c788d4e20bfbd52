#include "messages/FishGeometry.h"

#include <algorithm>
#include <cmath>

#include "content/FishRoster.h"

namespace content {

namespace {

// Circles may fill this share of the silhouette's shorter side: fins and tails reach the full
// width only at their tips, and a hit there should not count.
constexpr double kFillOfShortSide = 0.9;
constexpr int kMaxCircles = 6;
constexpr int kMinRadius = 6;

}  // namespace

std::vector<HitCircle> hitCircles(const FishRow& fish, bool wholePixelHalf) {
    const bool alongX = fish.length >= fish.width;
    const double longSide = alongX ? fish.length : fish.width;
    const double shortSide = alongX ? fish.width : fish.length;
    // A chain as long as the silhouette; a fish a little longer than wide already needs two.
    const int count =
        std::clamp(static_cast<int>(std::ceil(longSide / shortSide - 0.25)), 1, kMaxCircles);
    const int radius =
        std::max(kMinRadius, static_cast<int>(std::floor(shortSide * kFillOfShortSide * 0.5)));
    // Centres spread evenly between the two ends; the pixel of slack absorbs the rounding of the
    // offsets and of the reader's half size.
    const double reach = std::max(0.0, longSide * 0.5 - radius - 1.0);
    auto offset = [wholePixelHalf](double fromCentre, int pictureSize) {
        const double half = wholePixelHalf ? pictureSize / 2 : pictureSize * 0.5;
        return static_cast<int>(std::lround(pictureSize * 0.5 + fromCentre - half));
    };
    std::vector<HitCircle> circles;
    for (int i = 0; i < count; ++i) {
        const double along = count == 1 ? 0.0 : (-1.0 + 2.0 * i / (count - 1)) * reach;
        const double x = alongX ? along : 0.0;
        const double y = alongX ? 0.0 : along;
        circles.push_back({offset(x, fish.frameWidth), offset(y, fish.frameHeight), radius});
    }
    return circles;
}

void addHitGeometry(MessageTable& table, int kind, const FishRow& fish, bool wholePixelHalf) {
    const std::vector<HitCircle> circles = hitCircles(fish, wholePixelHalf);
    table.setInt(formatString("QuanNum%d", kind), static_cast<long long>(circles.size()));
    table.setInt(formatString("weight%d", kind), fish.frameWidth);
    table.setInt(formatString("height%d", kind), fish.frameHeight);
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        table.setInt(formatString("Dian%dx%d", kind, n), circles[i].x);
        table.setInt(formatString("Dian%dy%d", kind, n), circles[i].y);
        table.setInt(formatString("Radius%d_%d", kind, n), circles[i].radius);
    }
}

}  // namespace content
