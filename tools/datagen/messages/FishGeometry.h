#pragma once

#include <vector>

#include "messages/MessageTable.h"

namespace content {

struct FishRow;

// One hit circle as the tables store it: its centre is the offset (x, y) plus half the picture's
// size (x along the body, y up).
struct HitCircle {
    int x;
    int y;
    int radius;
};

// The hit circles of a fish as drawn: a chain of equal circles along the longer side of its
// silhouette (the body axis of a long fish, across the wings of a ray wider than long), each as
// wide as most of the silhouette's shorter side, the outer ones a pixel short of its ends. Every
// circle lies inside the silhouette's box. The message table halves the picture size exactly, the
// scene table in whole pixels (`wholePixelHalf`); the offsets are rounded for the one they serve.
std::vector<HitCircle> hitCircles(const FishRow& fish, bool wholePixelHalf);

// Writes the hit geometry of `fish` under the key kind `kind`: "QuanNum%d" (circle count),
// "weight%d" and "height%d" (the picture's size) and, for circle i = 1..n, "Dian%dx%d",
// "Dian%dy%d" (its centre as an offset from half the picture's size) and "Radius%d_%d".
void addHitGeometry(MessageTable& table, int kind, const FishRow& fish, bool wholePixelHalf);

}  // namespace content
