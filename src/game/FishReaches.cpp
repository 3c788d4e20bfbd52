/*
 * Turns a fish's sprite transform into a screen centre, a bounding radius and an inverse
 * transform. A fish without hit circles keeps the defaults, so its shots go straight to
 * CheckRadius.
 */
#include "game/FishReaches.h"

#include <algorithm>
#include <cmath>

#include "fish/Fish.h"
#include "tide/scene/Sprite.h"

using tide::AffineTransform;
using tide::Vec2;

FishReach::FishReach(const Fish* fish) : _fish(fish) {
    if (fish->hitNodes.empty()) return;
    const tide::Sprite* sprite = fish->fishSprite;
    const AffineTransform world = sprite->getNodeToWorldTransform();
    const Vec2 anchor = sprite->getAnchorPointInPoints();
    _circles = true;
    _centre = world.apply(anchor);
    // With axes scaled 1.5 and 0.8 the larger is kept, so the bound stays outside the stretched
    // circles.
    _scale = std::max(std::sqrt(world.a * world.a + world.b * world.b),
                      std::sqrt(world.c * world.c + world.d * world.d));
    for (size_t i = 0; i < fish->hitNodes.size(); ++i) {
        _limit = std::max(_limit, fish->hitNodes[i]->getPosition().distance(anchor) +
                                      static_cast<float>(fish->hitRadii[i]));
    }
    _toSprite = world.invert();
}

bool FishReach::touchesExactly(const Vec2& p, float r) const {
    if (!_circles) return _fish->CheckRadius(p, r);
    return _fish->CheckRadiusInSprite(_toSprite.apply(p), r);
}

const FishReach& FishReaches::measure(size_t index) {
    // Growing the vector can move its elements, so a reference from an earlier call must not be
    // kept across this one.
    if (_reaches.size() < _fishes.size()) _reaches.resize(_fishes.size());
    _reaches[index] = FishReach(_fishes[index]);
    return _reaches[index];
}
