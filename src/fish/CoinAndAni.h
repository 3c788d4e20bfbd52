#pragma once

#include "tide/scene/Node.h"

namespace tide {
class Sprite;
}

// One flying coin: an animated coin that knows the coin counter of the seat it flies to.
class CoinAndAni : public tide::Node {
  public:
    static CoinAndAni* create(unsigned char coinKind, char seat);
    bool init(unsigned char coinKind, char seat);

    // The coin counter a seat's coins fly to.
    static tide::Vec2 targetFor(int seat);

    tide::Sprite* coinSprite = nullptr;
    int arrived = 0;
    tide::Vec2 target;
    tide::Size winSize;
};
