#pragma once

#include <cstdint>
#include <vector>

#include "tide/scene/Node.h"

namespace tide {
class Sprite;
}

// One bullet in flight. It moves by a fixed velocity per frame; the play scene's wall and
// collision passes read its state, bounce it and end it.
class Bullet : public tide::Node {
  public:
    static constexpr int kSpriteTag = 5;

    static Bullet* create(unsigned char kind, char cannonIndex, char seat, int lockIndex);
    bool init(unsigned char kind, char cannonIndex, char seat, int lockIndex);

    virtual uint8_t getWallState() const { return wallState; }
    virtual void setWallState(uint8_t state) { wallState = state; }
    virtual uint8_t getType() const { return kind; }
    virtual tide::Vec2 getBeginPos() const { return beginPos; }
    virtual void setBeginPos(const tide::Vec2& p) { beginPos = p; }
    virtual tide::Vec2 getEndPos() const { return endPos; }
    virtual void setEndPos(const tide::Vec2& p) { endPos = p; }

    // One frame of flight: remembers where it was, then moves by its velocity.
    void MoveBullet();
    // Takes a new velocity and moves once by it.
    void flyTo(const tide::Vec2& v);
    void FanWeiMoveEnd() { arrived = true; }
    tide::Vec2 getCollisionPoint() const;

    // The start point of a seat's bullets (W x H the visible size).
    static tide::Vec2 startPosition(int seat);

    uint8_t wallState = 0;  // 0 none, 1 right, 2 top, 3 left, 4 bottom
    uint8_t kind = 0;
    tide::Vec2 beginPos;
    tide::Vec2 endPos;
    int lockIndex = -1;
    int8_t cannonIndex = 0;
    bool spent = false;
    bool ended = false;
    bool arrived = false;
    int hits = 1;
    float radius = 0;
    tide::Vec2 velocity;
    std::vector<const void*> hitFish;  // fish a laser has already hit (identity only)
    tide::Sprite* sprite = nullptr;
};
