#pragma once

#include <cstdint>

#include "tide/scene/Node.h"

// What a bullet opens where it lands: a short pop-up of one to three net pictures and a hit
// circle that the play scene's net pass tests once.
class FishingNet : public tide::Node {
  public:
    static FishingNet* create(unsigned char kind, char seat, int lockIndex);
    bool init(unsigned char kind, char seat, int lockIndex);

    virtual int getType() const { return kind; }
    void showAt(const tide::Vec2& point);
    tide::Vec2 getCollisionPoint() const;

    // The hit radius of a net kind.
    static float radiusFor(int kind);

    int lockIndex = -1;
    int8_t seat = 4;
    int kind = 0;
    float radius = 0;
    bool finished = false;
    int hits = 1;
    int8_t cannonIndex = 0;
    bool tested = false;
};
