/*
 * Checks the parts a shot passes through: the bullet's size and flight, its bounces and its end,
 * the net it opens, and the cannon's recoil, flashes and sound. Weapon keeps the player's free
 * shots in seatBullets[4] and homing ones in lockBullets, and the two lists are moved and ended by
 * different calls. Kinds below 20 are ordinary cannons, 20 to 24 area, 25 to 29 laser and 30 VIP.
 * Frames are stepped by hand, so positions can be checked against a speed of 20 per frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "PlayFixture.h"
#include "support/LogCapture.h"
#include "tide/core/Director.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/RecordingAudioBackend.h"
#include "weapons/Bullet.h"
#include "weapons/Cannon.h"
#include "weapons/FishingNet.h"
#include "weapons/Weapon.h"

using tide::Vec2;

namespace {

// Puts one Weapon into the running scene for each test and starts a scene first if there is none,
// since the weapon needs a parent.
class WeaponsTest : public PlayTest {
  protected:
    WeaponsTest() {
        if (!director()->getRunningScene()) {
            director()->runWithScene(tide::Scene::create());
            driver.step();
        }
        weapon = Weapon::create(0);
        director()->getRunningScene()->addChild(weapon);
    }
    // A bouncing bullet of the player at `at` that moved by `velocity` in its last frame.
    Bullet* flying(Vec2 at, Vec2 velocity) {
        // The bullet is added by hand to both the scene tree and the seat's list, as a free shot
        // would be, without the aiming and first move of shootTo(). The last argument, -1, means
        // no locked fish.
        Bullet* bullet = Bullet::create(0, 0, 4, -1);
        weapon->addChild(bullet, 100);
        weapon->seatBullets[4].push_back(bullet);
        bullet->setPosition(at);
        // beginPos is where the bullet stood one frame earlier, so position, start and velocity
        // agree as they would after a move.
        bullet->beginPos = at - velocity;
        bullet->velocity = velocity;
        return bullet;
    }
    tide::Size screen() const { return director()->getVisibleSize(); }

    Weapon* weapon = nullptr;
};

TEST_F(WeaponsTest, BulletRadiusFollowsKindAndMode) {
    struct Case {
        int kind;
        int mode;
        float radius;
    };
    // Modes 1 and 2 shrink the radius to 0.8 of its mode 0 value: 15 becomes 12 and 80 becomes 64.
    // The area kinds tested and the VIP kind have radius 0.
    const Case cases[] = {{0, 0, 15},  {1, 0, 15},  {2, 0, 25},  {4, 0, 30},  {8, 0, 30},
                          {9, 0, 35},  {12, 0, 50}, {19, 0, 50}, {20, 0, 0},  {24, 0, 0},
                          {25, 0, 12}, {27, 0, 50}, {29, 0, 80}, {29, 1, 64}, {29, 2, 64},
                          {0, 1, 12},  {30, 0, 0}};
    for (const Case& c : cases) {
        GameScene::cGameType = static_cast<int8_t>(c.mode);
        Bullet* bullet = Bullet::create(static_cast<unsigned char>(c.kind), 0, 4, -1);
        EXPECT_FLOAT_EQ(bullet->radius, c.radius) << "kind " << c.kind << " mode " << c.mode;
        EXPECT_EQ(bullet->hits, 1);
        EXPECT_EQ(bullet->getWallState(), 0);
    }
}

// Each net's pieces show the picture of its cannon's look, in the places and sizes of the look:
// the three-piece looks stand at (-45, 20) scale 0.9, (0, 90) and (45, 20) scale 1.1.
TEST_F(WeaponsTest, NetPiecesShowThePictureOfTheirLook) {
    // Each name gets a frame of its own, so comparing frames tells the pictures apart.
    for (const char* name : {"net_1.png", "net_2.png", "net_3.png", "net_4.png", "net_vip.png"})
        deepshot::test::addBlankFrame(name, 40, 40);
    struct Case {
        int kind;
        const char* picture;
    };
    const Case cases[] = {{0, "net_1.png"},   {2, "net_1.png"},  {6, "net_2.png"},
                          {8, "net_2.png"},   {9, "net_3.png"},  {10, "net_3.png"},
                          {11, "net_3.png"},  {12, "net_4.png"}, {19, "net_4.png"},
                          {30, "net_vip.png"}};
    auto* frames = tide::SpriteFrameCache::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        FishingNet* net = FishingNet::create(static_cast<unsigned char>(c.kind), 4, -1);
        ASSERT_FALSE(net->getChildren().empty());
        for (tide::Node* piece : net->getChildren()) {
            auto* sprite = dynamic_cast<tide::Sprite*>(piece);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->getSpriteFrame(), frames->getSpriteFrameByName(c.picture));
        }
    }
    FishingNet* net = FishingNet::create(10, 4, -1);
    ASSERT_EQ(net->getChildren().size(), 3u);
    std::vector<std::tuple<float, float, float>> pieces;
    for (tide::Node* piece : net->getChildren())
        pieces.emplace_back(piece->getPositionX(), piece->getPositionY(), piece->getScale());
    // Sorted by x first, so the check does not depend on the order in which the net adds its
    // pieces.
    std::sort(pieces.begin(), pieces.end());
    const std::vector<std::tuple<float, float, float>> expected = {
        {-45.0f, 20.0f, 0.9f}, {0.0f, 90.0f, 1.0f}, {45.0f, 20.0f, 1.1f}};
    EXPECT_EQ(pieces, expected);
}

TEST_F(WeaponsTest, NetRadiusPiecesAndRotationByKind) {
    struct Case {
        int kind;
        float radius;
        size_t pieces;
        bool finished;
    };
    // Area kinds have a reach but no pieces and are finished on creation: kind 22 covers 142 with
    // nothing to draw. Laser kind 27 has neither reach nor pieces.
    const Case cases[] = {{0, 40, 1, false},   {1, 40, 1, false},   {2, 70, 2, false},
                          {4, 100, 3, false},  {6, 110, 3, false},  {10, 100, 3, false},
                          {12, 120, 3, false}, {19, 120, 3, false}, {20, 100, 0, true},
                          {22, 142, 0, true},  {24, 188, 0, true},  {27, 0, 0, true},
                          {30, 110, 3, false}};
    for (const Case& c : cases) {
        FishingNet* net = FishingNet::create(static_cast<unsigned char>(c.kind), 4, -1);
        EXPECT_FLOAT_EQ(net->radius, c.radius) << "kind " << c.kind;
        EXPECT_EQ(net->getChildren().size(), c.pieces) << "kind " << c.kind;
        EXPECT_EQ(net->finished, c.finished) << "kind " << c.kind;
        EXPECT_EQ(net->hits, 1);
    }
    // The turn may differ from net to net, so 20 of each are tried. It is a whole number of
    // degrees, within 20 either side of 0 for two pieces and of -30 for three.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(FishingNet::create(1, 4, -1)->getRotation(), 0) << "a one-piece net never turns";
        const float two = FishingNet::create(2, 4, -1)->getRotation();
        EXPECT_TRUE(two >= -20 && two <= 20 && two == std::trunc(two)) << two;
        const float three = FishingNet::create(10, 4, -1)->getRotation();
        EXPECT_TRUE(three >= -50 && three <= -10 && three == std::trunc(three)) << three;
    }
}

TEST_F(WeaponsTest, RightWallReflectsOnceUntilAnotherWallIsTouched) {
    // Equal parts of 14.142 make a speed of 20 at 45 degrees, and the bounce must keep that speed.
    const Vec2 v(14.142f, 14.142f);
    Bullet* bullet = flying(Vec2(screen().width + 5, 300), v);
    EXPECT_EQ(weapon->bounceOffWalls(bullet, screen(), false), 1);
    EXPECT_EQ(bullet->getWallState(), 1);
    EXPECT_NEAR(bullet->velocity.x, -14.142f, 0.01f) << "the component across the wall turns";
    EXPECT_NEAR(bullet->velocity.y, 14.142f, 0.01f) << "the component along it stays";
    EXPECT_NEAR(bullet->velocity.length(), 20.0f, 0.001f);
    // Still beyond the right edge after the bounce: not reflected a second time.
    bullet->setPosition(screen().width + 1, 320);
    // The wall state remembers the right wall, so it is skipped this time. Reflecting again would
    // turn x back to +14.142 and send the bullet out of the screen.
    EXPECT_EQ(weapon->bounceOffWalls(bullet, screen(), false), 0);
    EXPECT_NEAR(bullet->velocity.x, -14.142f, 0.01f);
}

TEST_F(WeaponsTest, CornerExitReflectsOffOneWallPerFrame) {
    Bullet* bullet = flying(Vec2(screen().width - 6, screen().height - 6), Vec2(14.142f, 14.142f));
    // From 6 inside each edge, a move of 14.142 ends 8.142 beyond both.
    bullet->MoveBullet();  // now beyond both the right and the top edge
    EXPECT_EQ(weapon->bounceOffWalls(bullet, screen(), false), 1) << "the right wall comes first";
    EXPECT_GT(bullet->getPositionY(), screen().height);
    bullet->MoveBullet();
    // The remembered right wall no longer matters here, so the top wall gets its turn and the
    // bullet finally heads inward on both axes.
    EXPECT_EQ(weapon->bounceOffWalls(bullet, screen(), false), 2) << "the top wall a frame later";
    EXPECT_LT(bullet->velocity.x, 0);
    EXPECT_LT(bullet->velocity.y, 0);
    // Five moves bring it back about 70.7 on each axis, well over the roughly 22 it had drifted
    // past the top.
    for (int i = 0; i < 5; ++i) bullet->MoveBullet();
    EXPECT_LT(bullet->getPositionX(), screen().width);
    EXPECT_LT(bullet->getPositionY(), screen().height);
}

TEST_F(WeaponsTest, ShotsFlyAtSpeedTwentyAndLockShotsKeepTheirOwnList) {
    CannonLayer::_type = 3;
    deepshot::test::LogCapture log;
    // The muzzle is at (width / 2, 60), so the target lies 300 right and 300 up, which is 45
    // degrees.
    const Vec2 target(screen().width / 2 + 300, 360);
    ASSERT_EQ(weapon->shootTo(target, 3, -1), 1);
    ASSERT_EQ(weapon->seatBullets[4].size(), 1u);
    Bullet* bullet = weapon->seatBullets[4][0];
    EXPECT_EQ(bullet->cannonIndex, 3);
    EXPECT_NEAR(bullet->getPosition().distance(Vec2(screen().width / 2, 60)), 20.0f, 0.01f)
        << "the shot moves once at once";
    EXPECT_NEAR(bullet->getRotation(), 45.0f, 0.01f);
    weapon->updateWeapon(0);
    EXPECT_NEAR(bullet->getPosition().distance(Vec2(screen().width / 2, 60)), 40.0f, 0.01f);

    // A lock index of 0 or more sends the shot to lockBullets, so 0 is a real target and only -1
    // here means none. Of the two lock shots, just one logs the first-fish line.
    EXPECT_EQ(weapon->shootTo(target, 3, 0), 1);
    EXPECT_EQ(weapon->shootTo(target, 3, 2), 1);
    EXPECT_EQ(weapon->lockBullets.size(), 2u);
    size_t firstFish = 0;
    for (const std::string& line : log.lines())
        firstFish += line.find("first fish") != std::string::npos;
    EXPECT_EQ(firstFish, 1u);
    const Vec2 lockAt = weapon->lockBullets[0]->getPosition();
    weapon->updateWeapon(0);
    EXPECT_EQ(weapon->lockBullets[0]->getPosition(), lockAt) << "lock bullets move only homing";
    // Retargeting changes bullets already in flight, not just later shots.
    weapon->updateButtleSD(7);
    EXPECT_EQ(weapon->lockBullets[1]->lockIndex, 7);
    weapon->removeButtleSD(0);
    EXPECT_TRUE(weapon->lockBullets.empty());
    weapon->removeButtleSD(0);  // an empty lock list is fine
    // end() takes the place in the seat's list, the bullet kind and the seat. It must accept a
    // place that no longer exists, as the second call shows.
    weapon->end(0, 3, 4);
    EXPECT_TRUE(weapon->seatBullets[4].empty());
    weapon->end(0, 3, 4);  // nothing left to end
}

TEST_F(WeaponsTest, AreaLandingShowsTheFlashExceptForLockBulletsOfTheTopLevel) {
    weapon->shootTo(Vec2(500, 400), 24, -1);
    // A free area shot of the top level, kind 24, does flash. The same kind as a lock bullet does
    // not, while lock kind 22 does.
    weapon->end(0, 24, 4);
    EXPECT_TRUE(weapon->areaNet->isVisible());
    // The flash stays visible until hidden, so it is cleared here or the next check would see the
    // old one.
    weapon->areaNet->setVisible(false);
    weapon->shootTo(Vec2(500, 400), 24, 1);
    weapon->end_SD(0, 24, 4);
    EXPECT_FALSE(weapon->areaNet->isVisible());
    weapon->shootTo(Vec2(500, 400), 22, 1);
    weapon->end_SD(0, 22, 4);
    EXPECT_TRUE(weapon->areaNet->isVisible());

    // Lock bullets taken away when the lock ends land nowhere: no flash where they stood.
    weapon->areaNet->setVisible(false);
    weapon->shootTo(Vec2(500, 400), 22, 1);
    weapon->shootTo(Vec2(600, 400), 23, 1);
    // Both bullets are locked on fish 1, yet the argument 0 clears them: it does not pick out a
    // target.
    weapon->removeButtleSD(0);
    EXPECT_TRUE(weapon->lockBullets.empty());
    EXPECT_FALSE(weapon->areaNet->isVisible());
}

// A shot aimed exactly at the muzzle has no direction of its own: it flies the way the cannon
// points instead of sitting under the barrel, paid and in flight for ever.
TEST_F(WeaponsTest, AShotAtTheMuzzleFliesAlongTheCannon) {
    const Vec2 muzzle(screen().width / 2, 60);
    struct Case {
        float cannonAngle;
        int lockIndex;
    };
    // The angle is measured clockwise from straight up, so the velocity is 20 times (sin, cos): 30
    // degrees gives (10, 17.32) and -60 gives (-17.32, 10). The last case sends the same shot
    // through the lock list.
    for (const Case c : {Case{0, -1}, Case{30, -1}, Case{-60, -1}, Case{30, 2}}) {
        weapon->cannonAngle = c.cannonAngle;
        ASSERT_EQ(weapon->shootTo(muzzle, 3, c.lockIndex), 1);
        Bullet* bullet =
            c.lockIndex < 0 ? weapon->seatBullets[4].back() : weapon->lockBullets.back();
        const float radians = c.cannonAngle * 3.14159265f / 180.0f;
        EXPECT_NEAR(bullet->velocity.x, 20 * std::sin(radians), 0.01f) << c.cannonAngle;
        EXPECT_NEAR(bullet->velocity.y, 20 * std::cos(radians), 0.01f) << c.cannonAngle;
        EXPECT_NEAR(bullet->getRotation(), c.cannonAngle, 0.01f);
        EXPECT_NEAR(bullet->getPosition().distance(muzzle), 20.0f, 0.01f);
    }
    // A robot's shot at its own muzzle leaves its seat straight out: up for the bottom seats,
    // down for the top ones.
    CannonLayer::robotPos1 = 200;
    weapon->RobotshootTo(Vec2(200, 60), 0, 0, 0);
    EXPECT_NEAR(weapon->seatBullets[0].back()->velocity.y, 20.0f, 0.01f);
    weapon->RobotshootTo(Vec2(200, screen().height - 60), 0, 2, 0);
    EXPECT_NEAR(weapon->seatBullets[2].back()->velocity.y, -20.0f, 0.01f);
}

// Tests a Cannon on its own, without a station or weapon, so sounds, flashes and recoil come from
// direct calls to aimAt().
class CannonTest : public PlayTest {
  protected:
    CannonTest() {
        if (!director()->getRunningScene()) {
            director()->runWithScene(tide::Scene::create());
            driver.step();
        }
    }
    Cannon* make(int kind, int seat) {
        Cannon* cannon =
            Cannon::create(static_cast<unsigned char>(kind), 10, static_cast<char>(seat));
        director()->getRunningScene()->addChild(cannon);
        return cannon;
    }
    // Counts plays by resolved path, so a test can name a sound without knowing where it is
    // stored.
    size_t plays(const std::string& sound) {
        return audio()->effectPlays(StaticFunc::effectPath(sound));
    }
};

TEST_F(CannonTest, RefusedShotClicksHidesTheFlashesAndStillRecoils) {
    Cannon* cannon = make(3, 4);
    // The flashes are switched on first, so that finding them hidden proves the refused shot
    // turned them off.
    cannon->ShowFire(true);
    // The vector is the recoil: length 10 at 30 degrees gives (5, 8.66), and the barrel moves back
    // by exactly that from basePos.
    cannon->aimAt(30, Vec2(5, 8.66f), false);
    EXPECT_EQ(plays("shootok11"), 1u);
    EXPECT_FALSE(cannon->flashes[0]->isVisible());
    EXPECT_EQ(cannon->recoilState, Cannon::kRecoiling);
    EXPECT_EQ(cannon->barrel->getPosition(), cannon->basePos - Vec2(5, 8.66f));
    Cannon* robot = make(3, 1);
    robot->aimAt(30, Vec2(5, 8.66f), false);
    // The count is still the 1 left by the player's own click.
    EXPECT_EQ(plays("shootok11"), 1u) << "a robot's refused shot is silent";
}

TEST_F(CannonTest, ShotSoundIsThrottledButFlashesShowEveryTimeForTwoFrames) {
    Cannon* cannon = make(3, 4);
    StaticFunc::shootEffect = true;
    cannon->aimAt(0, Vec2(0, 10), true);
    // A second shot in the same frame adds no sound. It must not push the barrel's rest position
    // back either, which the later comparison with basePos confirms.
    cannon->aimAt(0, Vec2(0, 10), true);
    EXPECT_EQ(plays("shootok21"), 1u);
    EXPECT_TRUE(cannon->flashes[2]->isVisible());
    driver.step();
    EXPECT_TRUE(cannon->flashes[2]->isVisible());
    driver.step();
    EXPECT_FALSE(cannon->flashes[2]->isVisible()) << "flashes go after two frames";
    EXPECT_EQ(cannon->recoilState, Cannon::kRecoiling);
    // Two more steps make four frames since the shots, the full length of the recoil. The flashes
    // are gone after half of that.
    driver.step(2);
    EXPECT_EQ(cannon->recoilState, 0);
    EXPECT_EQ(cannon->barrel->getPosition(), cannon->basePos) << "back after four frames";
    make(22, 4)->aimAt(0, Vec2(0, 10), true);
    make(27, 4)->aimAt(0, Vec2(0, 10), true);
    EXPECT_EQ(plays("shootok22"), 1u);
    EXPECT_EQ(plays("shootok3"), 1u);
}

TEST_F(CannonTest, TopSeatsAreUpsideDownAndSkillCannonsHideThePlate) {
    Cannon* top = make(3, 2);
    EXPECT_EQ(top->platform->getRotation(), 180);
    EXPECT_TRUE(top->barrel->isFlippedY());
    // Flipping the picture vertically moves its pivot from 0.4 to 1 - 0.4 = 0.6 of the height, so
    // the barrel still turns about the same point.
    EXPECT_EQ(top->barrel->getAnchorPoint(), Vec2(0.5f, 0.6f));
    Cannon* bottom = make(3, 4);
    EXPECT_EQ(bottom->barrel->getAnchorPoint(), Vec2(0.5f, 0.4f));
    EXPECT_TRUE(bottom->plate->isVisible());
    for (int kind : {20, 25, 30}) EXPECT_FALSE(make(kind, 4)->plate->isVisible()) << kind;
    // Seat 0 is at the bottom in ordinary play, so the game type has to be set before asking.
    GameScene::cGameType = 2;
    EXPECT_TRUE(make(3, 0)->isTopCannon()) << "the duel opponent sits at the top";
}

}  // namespace
