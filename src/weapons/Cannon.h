#pragma once

#include <cstdint>

#include "tide/scene/Node.h"

namespace tide {
class Sprite;
}

// The visible gun of one seat: platform, turning barrel, three muzzle flashes and the multiplier
// plate. Aiming turns the barrel, plays the shot sound, shows the flashes and recoils.
class Cannon : public tide::Node {
  public:
    static constexpr int kRecoiling = 2;

    static Cannon* create(unsigned char kind, int multiplier, char seat);
    bool init(unsigned char kind, int multiplier, char seat);

    void aimAt(float angle, const tide::Vec2& offset, bool fired);
    void setRot(float angle);
    void ShowFire(bool show);
    void updateCannon(float dt);

    bool isTopCannon() const;

    uint8_t kind = 0;
    int8_t seat = 4;
    tide::Sprite* platform = nullptr;
    tide::Sprite* barrel = nullptr;
    tide::Sprite* flashes[3] = {nullptr, nullptr, nullptr};
    tide::Sprite* plate = nullptr;
    tide::Vec2 basePos;
    tide::Vec2 recoilPos;
    float recoilTime = 0;
    uint8_t recoilState = 0;
};
