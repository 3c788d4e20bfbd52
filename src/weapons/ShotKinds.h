#pragma once

#include <cmath>
#include <string>

#include "tide/base/Geometry.h"

// Shot kinds shared by cannons, bullets and nets: 0..19 a normal cannon (the multiplier index),
// 20..24 the area cannon at levels 1..5, 25..29 the laser cannon at levels 1..5, 30 the VIP cannon.
namespace ShotKinds {

constexpr int kPlayerSeat = 4;
constexpr int kSeats = 5;

inline bool isNormal(int kind) {
    return kind >= 0 && kind <= 19;
}
inline bool isArea(int kind) {
    return kind >= 20 && kind <= 24;
}
inline bool isLaser(int kind) {
    return kind >= 25 && kind <= 29;
}
inline bool isVip(int kind) {
    return kind == 30;
}
// Bullets that bounce off the screen edges and end on their first hit.
inline bool bounces(int kind) {
    return isNormal(kind) || isVip(kind);
}

// The look (0..5) of a normal kind: the first cannon-look threshold the kind is below; kinds at
// or beyond the last threshold keep the last look.
int normalLook(int kind);

// The angle in degrees, clockwise positive, from `reference` (the up vector unless given) to `d`.
inline float angleFrom(const tide::Vec2& d, const tide::Vec2& reference = tide::Vec2(0, 1)) {
    const float a = std::atan2(reference.cross(d), reference.dot(d));
    return -a * 180.0f / 3.14159265358979f;
}

}  // namespace ShotKinds

namespace tide {
class Sprite;
}

namespace ShotKinds {
// The named picture, or an empty sprite when the pack lacks it (the play goes on without it).
tide::Sprite* pictureOrEmpty(const std::string& name);
}  // namespace ShotKinds
