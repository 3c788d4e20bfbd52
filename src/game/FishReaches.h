#pragma once

#include <cstddef>
#include <vector>

#include "tide/base/Geometry.h"

class Fish;

// One fish's hit geometry as a collision pass sees it: where the fish is on screen, a cheap bound
// around its hit circles, and the way from the screen into the fish's own space for the exact test.
class FishReach {
  public:
    FishReach() = default;
    explicit FishReach(const Fish* fish);

    bool measured() const { return _fish != nullptr; }

    // True when a shot of radius r at the screen point p touches the fish.
    bool touches(const tide::Vec2& p, float r) const {
        return mayTouch(p, r) && touchesExactly(p, r);
    }

  private:
    // False only when the shot cannot touch any hit circle (the +1 absorbs rounding).
    bool mayTouch(const tide::Vec2& p, float r) const {
        if (!_circles) return true;
        const float bound = _scale * (_limit + r) + 1;
        return _centre.distanceSquared(p) < bound * bound;
    }
    bool touchesExactly(const tide::Vec2& p, float r) const;

    const Fish* _fish = nullptr;
    bool _circles = false;            // false: the fish has a single radius around its position
    tide::Vec2 _centre;               // the anchor on screen
    float _limit = 0;                 // the farthest circle edge from the anchor, in sprite space
    float _scale = 1;                 // the sprite's largest scale on screen
    tide::AffineTransform _toSprite;  // screen to the sprite's own space
};

// The reaches of every fish of the list, measured once per collision pass and only for the fish a
// pass asks about, so that a pass tests its shots against a fish without walking the fish's
// parents again for every shot.
class FishReaches {
  public:
    explicit FishReaches(const std::vector<Fish*>& fishes) : _fishes(fishes) {}

    const FishReach& of(size_t index) {
        if (index < _reaches.size() && _reaches[index].measured()) return _reaches[index];
        return measure(index);
    }

  private:
    const FishReach& measure(size_t index);

    const std::vector<Fish*>& _fishes;  // may grow during a pass: new fish are measured on demand
    std::vector<FishReach> _reaches;
};
