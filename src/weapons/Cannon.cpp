/*
 * Assembles a seat's gun and runs its recoil. init() chooses the pictures by kind, mirrors the
 * layout for seats at the top and records the barrel's resting place in basePos. aimAt() turns the
 * barrel, shifts it to recoilPos and sets recoilState; the scheduled updateCannon() then hides the
 * flashes and brings the barrel back. These two share recoilTime and recoilState, and basePos must
 * hold the resting place throughout.
 */
#include "weapons/Cannon.h"

#include <string>

#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "tide/core/Director.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

struct CannonLook {
    const char* platform;
    const char* barrel;
    const char* flash;  // "" for flashes without a picture
    // Measured in the barrel's own coordinates, since the flashes are its children and turn with
    // it.
    Vec2 flashAt[3];
};

// Three flashes are placed for every look; equal points stack them, so fewer muzzles seem to fire.
// Look 0 has all three at (27, 75), look 1 two at x = 29 and one at 63, look 2 three apart.
CannonLook lookFor(int kind) {
    static const CannonLook normal[6] = {
        {"paotai1.png", "pao_1.png", "fire1.png", {{27, 75}, {27, 75}, {27, 75}}},
        {"paotai1.png", "pao_2.png", "fire1.png", {{29, 80}, {29, 80}, {63, 80}}},
        {"paotai1.png", "pao_3.png", "fire1.png", {{30, 80}, {60, 80}, {90, 80}}},
        {"paotai1.png", "pao_4.png", "fire1.png", {{25, 81}, {93, 81}, {58, 88}}},
        {"paotai1.png", "pao_5.png", "fire1.png", {{24, 85}, {87, 85}, {56, 93}}},
        {"paotai1.png", "pao_6.png", "fire2.png", {{34, 85}, {91, 85}, {62, 100}}},
    };
    if (ShotKinds::isNormal(kind)) return normal[ShotKinds::normalLook(kind)];
    switch (kind) {
        case 20:
        case 21:
            return {"paofanwei_tai.png",
                    "paofanwei1.png",
                    "fire6.png",
                    {{58, 128}, {58, 128}, {58, 128}}};
        case 22:
        case 23:
            return {"paofanwei_tai.png",
                    "paofanwei2.png",
                    "fire6.png",
                    {{85, 164}, {85, 164}, {85, 164}}};
        case 24:
            return {"paofanwei_tai.png",
                    "paofanwei3.png",
                    "fire6.png",
                    {{96, 150}, {96, 150}, {96, 150}}};
        case 25:
        case 26:
            return {"paojiguang_tai.png", "paojiguang1.png", "", {{74, 124}, {74, 124}, {74, 124}}};
        case 27:
        case 28:
            return {
                "paojiguang_tai.png", "paojiguang2.png", "", {{68, 116}, {68, 116}, {109, 116}}};
        case 29:
            return {"paojiguang_tai.png", "paojiguang3.png", "", {{53, 95}, {110, 95}, {80, 124}}};
        default:
            return {"paovip_tai.png", "paovip.png", "fire5.png", {{63, 100}, {63, 100}, {63, 100}}};
    }
}

}  // namespace

Cannon* Cannon::create(unsigned char kind, int multiplier, char seat) {
    return createAutoreleased<Cannon>(kind, multiplier, seat);
}

bool Cannon::isTopCannon() const {
    return seat == 2 || seat == 3 || (seat == 0 && GameScene::cGameType == 2);
}

bool Cannon::init(unsigned char kind_, int multiplier, char seat_) {
    if (!Node::init()) return false;
    kind = kind_;
    // Has to be set before isTopCannon() is called below, which reads the member.
    seat = seat_;
    const float h = Director::getInstance()->getVisibleSize().height;
    const bool top = isTopCannon();
    const CannonLook look = lookFor(kind);

    platform = ShotKinds::pictureOrEmpty(look.platform);
    platform->setPosition(0, top ? h - 30 : 30);
    barrel = ShotKinds::pictureOrEmpty(look.barrel);
    barrel->setPosition(0, top ? h - 60 : 60);
    addChild(platform);
    addChild(barrel);
    for (int i = 0; i < 3; ++i) {
        // Lasers have no flash picture but still get three empty sprites, so ShowFire() can go
        // through the array without null checks.
        flashes[i] = look.flash[0] ? ShotKinds::pictureOrEmpty(look.flash) : Sprite::create();
        flashes[i]->setAnchorPoint(Vec2(0.5f, 0));
        flashes[i]->setPosition(look.flashAt[i]);
        flashes[i]->setVisible(false);
        barrel->addChild(flashes[i]);
    }
    if (top) {
        platform->setRotation(180);
        // The barrel is flipped, not rotated like the platform: setRot() and aimAt() overwrite its
        // rotation, so a half turn set here would be lost at the first aim.
        barrel->setFlippedY(true);
    }
    if (GameScene::cGameType == 1 || GameScene::cGameType == 2) barrel->setScale(0.8f);

    plate = ShotKinds::pictureOrEmpty("paobeilvbg.png");
    plate->setPosition(0, top ? h - 17 : 17);
    // The multiplier is shown for normal kinds only.
    plate->setVisible(kind <= 19);
    addChild(plate);
    if (LabelAtlas* label =
            LabelAtlas::create(std::to_string(multiplier), "img/style_num_1.png", 24, 38, '0')) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        plate->addChild(label);
    }

    // Sets the point the barrel turns around, 0.4 of its height from the bottom, mirrored to 0.6
    // for the flipped one.
    barrel->setAnchorPoint(top ? Vec2(0.5f, 0.6f) : Vec2(0.5f, 0.4f));
    basePos = barrel->getPosition();
    recoilTime = 0;
    recoilState = 0;
    // The recoil is timed by counting these calls, not by dt, so changing the interval changes its
    // length.
    schedule([this](float dt) { updateCannon(dt); }, 0.01f, "updateCannon");
    return true;
}

void Cannon::setRot(float angle) {
    barrel->setRotation(angle);
}

void Cannon::ShowFire(bool show) {
    for (Sprite* flash : flashes) flash->setVisible(show);
}

void Cannon::aimAt(float angle, const Vec2& offset, bool fired) {
    barrel->setRotation(angle);
    // A shot may come while the barrel is still displaced by the last one. Putting it back first
    // keeps the next line from taking the recoil position as the new resting place, which would
    // make the barrel creep with rapid fire.
    barrel->setPosition(basePos);
    basePos = barrel->getPosition();
    // With a rest of (0, 60) and an offset of (0, 10) the barrel jumps to (0, 50).
    recoilPos = basePos - offset;
    if (fired) {
        // The order matters: area kinds end at 24, so the next test catches lasers and VIP. Normal
        // kinds sound only while shootEffect is set, and clearing it keeps further shots silent
        // until it is set again.
        if (ShotKinds::isArea(kind)) {
            StaticFunc::playSound("shootok22", false);
        } else if (kind >= 25) {
            StaticFunc::playSound("shootok3", false);
        } else if (StaticFunc::shootEffect) {
            StaticFunc::playSound("shootok21", false);
            StaticFunc::shootEffect = false;
        }
        ShowFire(true);
    } else if (seat == 4) {
        StaticFunc::playSound("shootok11", false);
        ShowFire(false);
    }
    // Restarting the count gives a shot during a recoil its full four ticks.
    recoilTime = 0;
    recoilState = kRecoiling;
    barrel->setPosition(recoilPos);
}

// The second tick after aimAt() hides the flashes, the fourth returns the barrel and ends the
// recoil, after which calls return at once.
void Cannon::updateCannon(float) {
    if (recoilState != kRecoiling) return;
    recoilTime += 1;
    if (recoilTime == 2) ShowFire(false);
    if (recoilTime >= 4) {
        recoilTime = 0;
        recoilState = 0;
        barrel->setPosition(basePos);
    }
}
