/*
 * Lays out the net pictures for a shot kind and plays their short pop-up. init() sets the hit
 * radius, adds one, two or three pictures and leaves the node hidden; showAt() later places it and
 * runs the animation. Area and laser kinds get no pictures and are marked finished straight away.
 */
#include "weapons/FishingNet.h"

#include <string>

#include "app/Random.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

struct Piece {
    float x, y, scale;
};

// The three-piece layout of the larger nets: left, top, right.
constexpr Piece kTriple[3] = {{-45, 20, 0.9f}, {0, 90, 1.0f}, {45, 20, 1.1f}};

}  // namespace

FishingNet* FishingNet::create(unsigned char kind, char seat, int lockIndex) {
    return createAutoreleased<FishingNet>(kind, seat, lockIndex);
}

// The radius depends on the kind alone, not on the pictures' scale or the animation. It does not
// rise steadily with the look: look 3 has 110, look 4 only 100.
float FishingNet::radiusFor(int kind) {
    static const float normal[6] = {40, 70, 100, 110, 100, 120};
    if (ShotKinds::isNormal(kind)) return normal[ShotKinds::normalLook(kind)];
    if (kind == 20 || kind == 21) return 100;
    if (kind == 22 || kind == 23) return 142;
    if (kind == 24) return 188;
    if (ShotKinds::isLaser(kind)) return 0;
    return 110;  // VIP
}

bool FishingNet::init(unsigned char kind_, char seat_, int lockIndex_) {
    if (!Node::init()) return false;
    lockIndex = lockIndex_;
    kind = kind_;
    seat = seat_;
    radius = radiusFor(kind);
    auto add = [this](const std::string& picture, const Piece& piece) {
        Sprite* sprite = ShotKinds::pictureOrEmpty(picture);
        sprite->setPosition(piece.x, piece.y);
        sprite->setScale(piece.scale);
        addChild(sprite);
    };
    if (ShotKinds::isNormal(kind) || ShotKinds::isVip(kind)) {
        // VIP has no normal look; -1 passes the tests for looks 0 to 2 and so ends in the
        // three-piece layout with its own picture.
        const int look = ShotKinds::isVip(kind) ? -1 : ShotKinds::normalLook(kind);
        if (look == 0) {
            add("net_1.png", {0, 0, 1});
        } else if (look == 1) {
            add("net_1.png", {-45, 10, 0.95f});
            add("net_1.png", {45, 10, 1.05f});
            // The cast cuts the random tilt to whole degrees around 0: a fraction of 0.75 gives
            // 10.
            setRotation(static_cast<float>(static_cast<int>(Random::fraction() * 40 - 20)));
        } else {
            // Indexed by look; the first two entries are only padding, as looks 0 and 1 are
            // handled above.
            static const char* pictures[6] = {"",          "",          "net_1.png",
                                              "net_2.png", "net_3.png", "net_4.png"};
            const std::string picture = look < 0 ? "net_vip.png" : pictures[look];
            if (look == 2) {
                // The smallest three-piece net has its larger piece on the left.
                add(picture, {45, 20, 0.9f});
                add(picture, {-45, 20, 1.1f});
                add(picture, {0, 90, 1.0f});
            } else {
                for (const Piece& piece : kTriple) add(picture, piece);
            }
            // Three-piece nets tilt around -30 instead: a fraction of 0.5 gives -30, 0.75 gives
            // -20.
            setRotation(static_cast<float>(static_cast<int>(Random::fraction() * 40 - 50)));
        }
    } else {
        finished = true;  // area and laser landings are drawn by the weapon
    }
    setVisible(false);
    return true;
}

void FishingNet::showAt(const Vec2& point) {
    setPosition(point);
    setScale(0.8f);
    setVisible(true);
    // Drops a pop-up still running from an earlier call, whose Hide would otherwise blank the new
    // one too soon. The new one grows from 0.8 to full size and back in 0.14 seconds, then hides.
    stopAllActions();
    runAction(Sequence::create(ScaleTo::create(0.07f, 1.0f), ScaleTo::create(0.07f, 0.8f),
                               Hide::create()));
}

// Gives the hit circle's centre in world coordinates, or the plain position while the net has no
// parent.
Vec2 FishingNet::getCollisionPoint() const {
    return getParent() ? getParent()->getNodeToWorldTransform().apply(getPosition())
                       : getPosition();
}
