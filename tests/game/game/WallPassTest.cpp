// The play scene's wall pass, driven frame by frame through the running scene: bounces off each
// wall, the end of flight of area and laser bullets, the duel opponent's flipped bullets, and the
// collision pass's on-screen test of fish.
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"
#include "weapons/ShotKinds.h"

using tide::Vec2;

namespace {

class WallPassTest : public PlaySceneTest {
  protected:
    ~WallPassTest() override {
        GameScene::cGameType = 0;
        GameScene::bRobotPos[0] = false;
    }
};

TEST_F(WallPassTest, NormalAndVipBulletsBounceOffEachWallOnce) {
    const float w = screen().width, h = screen().height;
    struct Case {
        int wall;
        Vec2 at, velocity;
    };
    const Case walls[] = {{1, Vec2(w - 5, 300), Vec2(14.142f, 14.142f)},
                          {2, Vec2(400, h - 5), Vec2(-14.142f, 14.142f)},
                          {3, Vec2(5, 300), Vec2(-14.142f, -14.142f)},
                          {4, Vec2(400, 5), Vec2(14.142f, -14.142f)}};
    for (int kind : {3, 30}) {
        for (const Case& c : walls) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " wall " << c.wall);
            Bullet* bullet = addBullet(kind, c.at, 4, 5, c.velocity);
            driver.step(1);  // moves past the wall and is reflected in the same frame
            EXPECT_EQ(bullet->getWallState(), c.wall);
            const bool across = c.wall == 1 || c.wall == 3;  // the x component turns
            EXPECT_NEAR(bullet->velocity.x, across ? -c.velocity.x : c.velocity.x, 0.01f);
            EXPECT_NEAR(bullet->velocity.y, across ? c.velocity.y : -c.velocity.y, 0.01f);
            EXPECT_NEAR(bullet->getRotation(), ShotKinds::angleFrom(bullet->velocity), 0.01f);
            // Still beyond that wall a frame later: it is not reflected back out again.
            const Vec2 turned = bullet->velocity;
            bullet->setPosition(c.at + c.velocity * 3);
            driver.step(1);
            EXPECT_NEAR(bullet->velocity.x, turned.x, 0.01f);
            EXPECT_NEAR(bullet->velocity.y, turned.y, 0.01f);
            driver.step(4);
            EXPECT_EQ(bullet->getWallState(), c.wall) << "back on the screen, no second bounce";
            EXPECT_GT(bullet->getPositionX(), 0);
            EXPECT_LT(bullet->getPositionX(), w);
            EXPECT_GT(bullet->getPositionY(), 0);
            EXPECT_LT(bullet->getPositionY(), h);
            weapon()->end(static_cast<int>(weapon()->seatBullets[4].size()) - 1, kind, 4);
        }
    }
}

// The duel opponent's cannon stands at the top and its bullet sprites are flipped: a bounce
// turns their rotation against the downward axis.
TEST_F(WallPassTest, TheDuelOpponentsBouncesTurnAgainstTheDownwardAxis) {
    GameScene::cGameType = 2;
    GameScene::bRobotPos[0] = true;
    const float w = screen().width;
    for (int seat : {0, 4}) {
        SCOPED_TRACE(seat);
        Bullet* bullet = addBullet(3, Vec2(w - 5, 300), seat, 5, Vec2(14.142f, -14.142f));
        driver.step(1);
        ASSERT_EQ(bullet->getWallState(), 1);
        const Vec2 axis = seat == 0 ? Vec2(0, -1) : Vec2(0, 1);
        EXPECT_NEAR(bullet->getRotation(), ShotKinds::angleFrom(bullet->velocity, axis), 0.01f);
        weapon()->end(static_cast<int>(weapon()->seatBullets[seat].size()) - 1, 3,
                      static_cast<char>(seat));
    }
}

TEST_F(WallPassTest, AreaBulletsLandWithinFortyOfTheirEndAndLasersWhenTheyLeave) {
    struct Case {
        float distance;
        bool lands;
    };
    for (const Case c : {Case{39, true}, Case{41, false}}) {
        SCOPED_TRACE(c.distance);
        const size_t nets = scene->getNets()->netList.size();
        tide::RefPtr<Bullet> bullet(addBullet(22, Vec2(400, 300)));
        bullet->endPos = Vec2(400 + c.distance, 300);
        driver.step(1);
        EXPECT_EQ(bullet->ended, c.lands);
        EXPECT_EQ(scene->getNets()->netList.size(), nets + (c.lands ? 1u : 0u));
        EXPECT_EQ(bullet->getWallState(), 0) << "area bullets never bounce";
        if (!c.lands) weapon()->end(static_cast<int>(weapon()->seatBullets[4].size()) - 1, 22, 4);
    }
    const int coins = file("quzer.txt");
    tide::RefPtr<Bullet> laser(addBullet(25, Vec2(screen().width + 30, 300), 4, 5, Vec2(20, 0)));
    driver.step(1);
    EXPECT_TRUE(laser->ended) << "its last place was off the screen: it arrived and ended";
    EXPECT_EQ(file("quzer.txt"), coins - CannonLayer::cBeiShu[5]) << "charged once, one hit";
}

// Fish of kinds 0..25 are tested only while their picture is within its own size of the screen;
// bigger kinds are tested anywhere.
TEST_F(WallPassTest, OnlyFishNearTheScreenAreTestedUpToKind25) {
    const float w = screen().width;
    struct Case {
        int kind;
        float beyond;  // how far past the right edge, in widths of the fish's picture
        bool hit;
    };
    const Case cases[] = {
        {10, 0.9f, true}, {10, 1.1f, false}, {25, 1.1f, false}, {30, 1.1f, true}, {30, 3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " beyond " << c.beyond);
        const Vec2 at(w + 80 * c.beyond, 300);
        Fish* fish = addFish(c.kind, at);
        fish->fishSprite->setContentSize(tide::Size(80, 60));
        addBullet(3, at);
        driver.step(1);
        EXPECT_EQ(fish->dead, c.hit);
        auto& bullets = weapon()->seatBullets[4];
        while (!bullets.empty()) weapon()->end(0, 3, 4);
    }
}

}  // namespace
