/*
 * Drives a real CannonLayer through multiplier switching, shooting, experience and wallet changes,
 * then checks its static fields and the saved files. The station reads its unlocks and skill
 * levels while it is built, so a test writes those files before calling station(). quzer.txt holds
 * the player's coins, quzopl.txt the diamonds, and gameMaxPao.txt the highest unlocked index plus
 * one. Seat 4 is the player, and the wallet tests use seats 1 to 3 as robots. Several totals count
 * from the 10000 coins a test begins with.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "PlayFixture.h"
#include "app/GameEvents.h"
#include "shop/LvUp.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"
#include "weapons/Bullet.h"
#include "weapons/Cannon.h"
#include "weapons/Weapon.h"

using tide::Vec2;

namespace {

class StationTest : public PlayTest {
  protected:
    // Each call builds a new layer from the files and static fields as they stand, so they must be
    // set first. If no scene is running one is started, and the step lets the director bring it in
    // before it is used as the parent.
    CannonLayer* station() {
        if (!director()->getRunningScene()) {
            director()->runWithScene(tide::Scene::create());
            driver.step();
        }
        CannonLayer* layer = CannonLayer::create();
        director()->getRunningScene()->addChild(layer);
        return layer;
    }
    // The station puts its level-up pop-up beside itself, above the scene's effects.
    std::vector<LvUp*> levelPopups(CannonLayer* layer) {
        std::vector<LvUp*> found;
        // A layer without a parent is searched itself, so the helper also works on a detached
        // station.
        deepshot::test::collect(layer->getParent() ? layer->getParent() : layer, &found);
        return found;
    }
};

TEST_F(StationTest, StartingCannonByRoomAndUnlockedRange) {
    struct Case {
        int room;
        int maxPaoFile;
        int low;
        int expected;
    };
    // The file counts from one and _type from zero: a file value of 3 gives cNowMaxPao 2, where
    // room 0 starts. With a file value of 2, room 0 starts at 0 instead of 1. Room 1 with 5 starts
    // at 3, one below its highest index 4. Room 4 starts at the index equal to sceneLowPao, here
    // 6.
    const Case cases[] = {{0, 2, 1, 0}, {0, 3, 1, 2}, {1, 5, 1, 3}, {4, 9, 6, 6}};
    for (const Case& c : cases) {
        HallBase::RoomType = c.room;
        HallBase::sceneLowPao = c.low;
        setFile("gameMaxPao.txt", c.maxPaoFile);
        station();
        EXPECT_EQ(CannonLayer::_type, c.expected) << "room " << c.room;
        EXPECT_EQ(CannonLayer::cNowMaxPao, c.maxPaoFile - 1);
        EXPECT_EQ(CannonLayer::cBeiShu[4], 5) << "the multipliers come from the message table";
    }
}

TEST_F(StationTest, MinusWrapsToTheHighestUnlockedAndPlusUnlocksOrWraps) {
    setFile("gameMaxPao.txt", 3);  // indices 0..2 unlocked
    CannonLayer* layer = station();
    ASSERT_EQ(CannonLayer::_type, 2);
    // Two presses walk from 2 through 1 to 0, so the third one starts on the lowest index and has
    // to wrap.
    layer->switchCannonBy(false);
    layer->switchCannonBy(false);
    EXPECT_EQ(CannonLayer::_type, 0);
    layer->switchCannonBy(false);
    EXPECT_EQ(CannonLayer::_type, 2)
        << "below the lowest: the highest unlocked, never a locked one";
    EXPECT_EQ(layer->getCannon()->kind, 2);

    // Index 3 needs level 2 and 5 diamonds.
    layer->switchCannonBy(true);
    EXPECT_EQ(CannonLayer::_type, 0) << "locked without level and diamonds: back to the lowest";
    EXPECT_EQ(file("quzopl.txt"), 0);
    // Two presses go from 0 back to 2, so the next plus asks for index 3 again. Level and diamonds
    // change while the layer is alive, so the press has to use the current file values: 7 diamonds
    // minus the price of 5 leaves 2.
    layer->switchCannonBy(true);
    layer->switchCannonBy(true);
    setFile("gamePlayerlv.txt", 2);
    setFile("quzopl.txt", 7);
    layer->switchCannonBy(true);
    EXPECT_EQ(CannonLayer::_type, 3);
    EXPECT_EQ(CannonLayer::cNowMaxPao, 3);
    EXPECT_EQ(file("gameMaxPao.txt"), 4);
    EXPECT_EQ(file("quzopl.txt"), 2);
    EXPECT_EQ(layer->getCannon()->kind, 3);
}

// Quick entry skips the cannon floor: a room whose lowest multipliers are still locked. Plus
// unlocks exactly the multiplier it charges for, and neither button leaves the room's range.
TEST_F(StationTest, ARoomEnteredBelowItsFloorUnlocksWhatItPricesAndKeepsItsRange) {
    HallBase::RoomType = 4;
    HallBase::sceneLowPao = 5;  // indices 4..9
    HallBase::sceneHighPao = 10;
    setFile("gameMaxPao.txt", 1);  // only index 0 unlocked
    CannonLayer* layer = station();
    // sceneLowPao 5 puts the floor at index 4 and the start one above it, even though only index 0
    // is unlocked.
    ASSERT_EQ(CannonLayer::_type, 5);

    layer->switchCannonBy(true);  // index 6: level 5, 20 diamonds
    EXPECT_EQ(CannonLayer::_type, 4) << "locked: the room's lowest, not the hall's";
    EXPECT_EQ(file("gameMaxPao.txt"), 1);
    // The usual wrap target of minus is the highest unlocked index, which is 0 here and lies
    // outside the room, so the cannon stays on the floor.
    layer->switchCannonBy(false);
    EXPECT_EQ(CannonLayer::_type, 4) << "minus never drops below the room";

    setFile("gamePlayerlv.txt", 9);
    setFile("quzopl.txt", 100);
    // The cannon stands on 4, so one plus buys index 5 and 100 - 15 leaves 85 diamonds. The file
    // must jump from 1 to 6: counting up by one would store 2 and leave the paid multiplier
    // locked.
    layer->switchCannonBy(true);  // index 5: level 4, 15 diamonds
    EXPECT_EQ(CannonLayer::_type, 5);
    EXPECT_EQ(CannonLayer::cNowMaxPao, 5);
    EXPECT_EQ(file("gameMaxPao.txt"), 6) << "the multiplier paid for is the one unlocked";
    EXPECT_EQ(file("quzopl.txt"), 85);
    // Each minus is followed by two pluses, so the index keeps pushing upward and meets both ends
    // of the range, whether or not the next unlock can be paid.
    for (int i = 0; i < 12; ++i) {
        layer->switchCannonBy(i % 3 != 0);
        EXPECT_GE(CannonLayer::_type, 4);
        EXPECT_LE(CannonLayer::_type, 9);
    }
}

TEST_F(StationTest, ShotsArePaidRefusedWithoutCoinsAndLimitedInFlight) {
    CannonLayer* layer = station();
    // Set after station(), because building the layer picks its own starting index.
    CannonLayer::_type = 5;  // multiplier 10
    setFile("quzer.txt", 25);
    // The balance goes 25, 15, 5. The third shot returns 0 and changes neither the coins nor the
    // counts of spent coins and shots.
    EXPECT_EQ(layer->shootTo(Vec2(500, 300), -1), 1);
    EXPECT_EQ(file("quzer.txt"), 15);
    EXPECT_EQ(layer->shootTo(Vec2(500, 300), -1), 1);
    EXPECT_EQ(layer->shootTo(Vec2(500, 300), -1), 0) << "5 coins do not pay a 10";
    EXPECT_EQ(file("quzer.txt"), 5);
    EXPECT_EQ(layer->getWeapon()->bulletsInFlight(4), 2u);
    EXPECT_EQ(PlayStats::current().spent, 20);
    EXPECT_EQ(PlayStats::current().shots, 2);

    setFile("quzer.txt", 100000);
    while (layer->getWeapon()->bulletsInFlight(4) <= 50) layer->shootTo(Vec2(500, 300), -1);
    const int coins = file("quzer.txt");
    // With 51 bullets out the call still returns 1, the same as a fired shot, but adds no bullet
    // and takes no coins. A caller can't tell from the result that nothing was fired.
    EXPECT_EQ(layer->shootTo(Vec2(500, 300), -1), 1) << "too many in flight: silently refused";
    EXPECT_EQ(layer->getWeapon()->bulletsInFlight(4), 51u);
    EXPECT_EQ(file("quzer.txt"), coins);

    // stopShooting refuses the shot, yet the lock target passed along is still stored.
    layer->stopShooting = true;
    EXPECT_EQ(layer->shootTo(Vec2(500, 300), 3), 0);
    EXPECT_EQ(layer->lockTarget, 3);
}

// The station aims its cannon for each touch; a touch on the pivot or the muzzle keeps the aim
// and every shot leaves the barrel, so the bullets in flight never pile up to the limit.
TEST_F(StationTest, TouchesOnTheMuzzleNeverJamTheCannon) {
    CannonLayer* layer = station();
    const float middle = director()->getVisibleSize().width / 2;
    // The pivot is at (middle, 50), so this touch lies 100 to the right and 100 above it, which
    // gives 45 degrees.
    layer->aimAt(Vec2(middle + 100, 150), false);  // 45 degrees right
    EXPECT_NEAR(layer->cannonAngle, 45.0f, 0.01f);
    // A touch on the pivot has no direction, so the earlier 45 degrees must survive.
    layer->aimAt(Vec2(middle, 50), false);  // the pivot itself
    EXPECT_NEAR(layer->cannonAngle, 45.0f, 0.01f);
    // Sixty shots are more than the limit of 51 in flight. Since a refused shot also returns 1,
    // the assertion inside the loop would not notice a jam; the count after the loop does.
    for (int i = 0; i < 60; ++i) {
        ASSERT_EQ(layer->shootTo(Vec2(middle, 60), -1), 1);
        layer->getWeapon()->updateWeapon(0);
        // At 45 degrees a bullet climbs about 14.1 a frame from y 60, so it passes 600 after 39
        // moves and is ended within these 40 frames.
        for (int frame = 0; frame < 40; ++frame) {
            auto& bullets = layer->getWeapon()->seatBullets[4];
            for (size_t b = 0; b < bullets.size(); ++b) {
                // Off the screen: a stand-in for the wall and collision passes ending it.
                if (bullets[b]->getPositionY() > 600)
                    layer->getWeapon()->end(static_cast<int>(b), 0, 4);
            }
            layer->getWeapon()->updateWeapon(0);
        }
    }
    EXPECT_LT(layer->getWeapon()->bulletsInFlight(4), 5u);
}

TEST_F(StationTest, SkillCannonsChooseTheBulletAndChargeOnHitOnly) {
    setFile("typeFanWei.txt", 5);  // the levels are read when the station is built
    setFile("typeJiGuang.txt", 2);
    CannonLayer* layer = station();
    CannonLayer::_type = 5;
    // One flag is raised at a time so that each shot comes from one skill cannon. Area level 5
    // gives bullet kind 24, laser level 2 gives kind 26, and the VIP cannon gives kind 30.
    layer->areaCannonActive = true;
    layer->shootTo(Vec2(500, 300), -1);
    layer->areaCannonActive = false;
    layer->laserCannonActive = true;
    layer->shootTo(Vec2(500, 300), -1);
    layer->laserCannonActive = false;
    EXPECT_EQ(file("quzer.txt"), 10000) << "area and laser shots are charged when they hit";
    layer->vipCannonActive = true;
    layer->shootTo(Vec2(500, 300), -1);
    // The VIP shot pays its multiplier of 10 at once, unlike the two before it.
    EXPECT_EQ(file("quzer.txt"), 9990);
    const auto& shots = layer->getWeapon()->seatBullets[4];
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0]->kind, 24);
    EXPECT_EQ(shots[1]->kind, 26);
    EXPECT_EQ(shots[2]->kind, 30);
}

TEST_F(StationTest, SpentCoinsBecomeExperienceOnlyInSinglePlay) {
    CannonLayer* layer = station();
    CannonLayer::_type = 5;
    layer->shootTo(Vec2(500, 300), -1);
    EXPECT_EQ(file("gameExp.txt"), 10);
    CannonLayer::GameCoinRefresh(500, true, false, 4);
    EXPECT_EQ(file("gameExp.txt"), 10) << "coins won never add experience";
    // Both values of the second argument are tried, because neither may add experience in a match.
    GameScene::cGameType = 1;
    CannonLayer::GameCoinRefresh(-30, false, false, 4);
    CannonLayer::GameCoinRefresh(-30, true, false, 4);
    EXPECT_EQ(file("gameExp.txt"), 10) << "nor coins spent in a match";
    // Single play is restored so that level 50 is the one remaining reason to refuse the
    // experience.
    GameScene::cGameType = 0;
    CannonLayer::GameLv = 50;
    CannonLayer::GameCoinRefresh(-30, true, false, 4);
    EXPECT_EQ(file("gameExp.txt"), 10) << "nor anything at level 50";
    // The coins move in all these cases, also where experience does not: one shot of 10, a win of
    // 500 and three losses of 30 leave 10400.
    EXPECT_EQ(file("quzer.txt"), 10000 - 10 + 500 - 90);
}

TEST_F(StationTest, LevelUpByManyLevelsPaysPerLevelWithOnePopup) {
    // With nine multipliers unlocked, the diamonds won here are not spent on an unlock, as they
    // are in EarlyLevelsPressPlusForTheNextMultiplier.
    setFile("gameMaxPao.txt", 9);
    CannonLayer* layer = station();
    // 100 + 200 + 400 completes levels 1..3; 50 more is part of level 4.
    GameEvents::dispatchNumber(GameEvents::refreshExp, 750);
    // Three levels gained pay 50 coins and 5 diamonds each, so 150 and 15.
    EXPECT_EQ(CannonLayer::GameLv, 4);
    EXPECT_EQ(file("gamePlayerlv.txt"), 4);
    EXPECT_EQ(file("quzer.txt"), 10000 + 150);
    EXPECT_EQ(file("quzopl.txt"), 15);
    EXPECT_EQ(PlayStats::current().bonus, 150);
    ASSERT_EQ(levelPopups(layer).size(), 1u);
    GameEvents::dispatchNumber(GameEvents::refreshExp, 10);
    EXPECT_EQ(CannonLayer::GameLv, 4);
    EXPECT_EQ(levelPopups(layer).size(), 1u) << "no level gained, no pop-up";
}

TEST_F(StationTest, LevelTableFractionsTitlesAndTheEndOfTheTable) {
    float fraction = -1;
    EXPECT_EQ(CannonLayer::levelForExperience(0, 1, &fraction), 1);
    EXPECT_FLOAT_EQ(fraction, 0);
    EXPECT_EQ(CannonLayer::levelForExperience(99, 1, &fraction), 1);
    EXPECT_EQ(CannonLayer::levelForExperience(100, 1, &fraction), 2);
    EXPECT_FLOAT_EQ(fraction, 0);
    // Experience is the total since level 1: 400 minus 100 and 200 leaves 100 of the 400 that
    // level 3 needs, a fraction of 0.25.
    EXPECT_EQ(CannonLayer::levelForExperience(400, 1, &fraction), 3);
    EXPECT_FLOAT_EQ(fraction, 0.25f);
    long long all = 0;
    for (int need : CannonLayer::kExpTable) all += need;
    // One point short of the table's sum still lands in level 49, whatever level is passed in.
    // Past the sum the second argument comes back unchanged, here 37.
    EXPECT_EQ(CannonLayer::levelForExperience(all - 1, 3, &fraction), 49);
    EXPECT_EQ(CannonLayer::levelForExperience(all + 5, 37, &fraction), 37);
    EXPECT_FLOAT_EQ(fraction, 0) << "beyond the table the level stays";
    struct Title {
        int level, index;
    };
    // A title lasts five levels: 1 to 5 give index 1, 6 to 10 give 2 and 46 to 50 give 10. Higher
    // levels stay at 10.
    for (const Title& t : {Title{1, 1}, Title{5, 1}, Title{6, 2}, Title{10, 2}, Title{46, 10},
                           Title{50, 10}, Title{51, 10}, Title{80, 10}}) {
        EXPECT_EQ(CannonLayer::titleIndexForLevel(t.level), t.index) << t.level;
    }
}

TEST_F(StationTest, EarlyLevelsPressPlusForTheNextMultiplier) {
    setFile("gameMaxPao.txt", 3);
    setFile("quzopl.txt", 0);
    CannonLayer* layer = station();
    ASSERT_EQ(CannonLayer::_type, 2);
    // Level 2 is reached; its 5 diamonds pay the unlock of index 3 (level 2, 5 diamonds).
    GameEvents::dispatchNumber(GameEvents::refreshExp, 100);
    EXPECT_EQ(CannonLayer::GameLv, 2);
    EXPECT_EQ(CannonLayer::_type, 3);
    EXPECT_EQ(file("gameMaxPao.txt"), 4);
    EXPECT_EQ(file("quzopl.txt"), 0);
    (void)layer;
}

TEST_F(StationTest, WalletAddressesRobotSeatsAndEndsTheBeginnerPeriod) {
    station();
    CannonLayer::RobotMoney[2] = 100;
    // The last argument picks the wallet: a robot's seat changes its array entry and leaves the
    // player's files alone.
    CannonLayer::GameCoinRefresh(-40, true, false, 2);
    EXPECT_EQ(CannonLayer::RobotMoney[2], 60);
    CannonLayer::GameCoinZuanshi(3, 1);
    EXPECT_EQ(CannonLayer::RobotDiamond[1], 3);
    EXPECT_EQ(file("quzer.txt"), 10000);

    setFile("quzer.txt", 4400);
    StaticFunc::isXinshouTime = true;
    // 4400 + 99 is 4499, one coin short of the limit. The last coin is sent to seat 5, which
    // reaches the player's wallet just as seat 4 does.
    CannonLayer::GameCoinRefresh(99, false, false, 4);
    EXPECT_TRUE(StaticFunc::isXinshouTime);
    CannonLayer::GameCoinRefresh(1, false, false, 5);
    EXPECT_EQ(file("quzer.txt"), 4500);
    EXPECT_FALSE(StaticFunc::isXinshouTime) << "holding 4500 coins ends the beginner period";
}

TEST_F(StationTest, EveryWalletOperationStopsAtTheIntLimits) {
    // As in the level-up test, this keeps the diamond bonus at the end from being spent on an
    // unlock.
    setFile("gameMaxPao.txt", 9);
    station();
    // The player's coins and diamonds, both ways.
    setFile("quzer.txt", INT_MAX - 10);
    CannonLayer::GameCoinRefresh(500, false, false, 4);
    EXPECT_EQ(file("quzer.txt"), INT_MAX);
    setFile("quzer.txt", INT_MIN + 10);
    CannonLayer::GameCoinRefresh(-500, false, false, 4);
    EXPECT_EQ(file("quzer.txt"), INT_MIN);
    setFile("quzopl.txt", INT_MAX - 1);
    CannonLayer::GameCoinZuanshi(5, 4);
    EXPECT_EQ(file("quzopl.txt"), INT_MAX);
    setFile("quzopl.txt", INT_MIN + 1);
    CannonLayer::GameCoinZuanshi(-5, 4);
    EXPECT_EQ(file("quzopl.txt"), INT_MIN);

    // The robots' wallets.
    CannonLayer::RobotMoney[1] = INT_MAX - 3;
    // The largest possible gain on a wallet 3 below the top: the sum must stop at INT_MAX instead
    // of wrapping to a negative balance.
    CannonLayer::GameCoinRefresh(INT_MAX, false, false, 1);
    EXPECT_EQ(CannonLayer::RobotMoney[1], INT_MAX);
    CannonLayer::RobotMoney[1] = INT_MIN + 3;
    CannonLayer::GameCoinRefresh(-100, false, false, 1);
    EXPECT_EQ(CannonLayer::RobotMoney[1], INT_MIN);
    CannonLayer::RobotDiamond[3] = INT_MAX;
    CannonLayer::GameCoinZuanshi(1, 3);
    EXPECT_EQ(CannonLayer::RobotDiamond[3], INT_MAX);
    CannonLayer::RobotDiamond[3] = INT_MIN;
    CannonLayer::GameCoinZuanshi(-1, 3);
    EXPECT_EQ(CannonLayer::RobotDiamond[3], INT_MIN);

    // Experience at its top, and a spend of INT_MIN coins turned into experience.
    setFile("quzer.txt", 0);
    setFile("gameExp.txt", INT_MAX - 5);
    GameEvents::dispatchNumber(GameEvents::refreshExp, 100);
    EXPECT_EQ(file("gameExp.txt"), INT_MAX);
    // Experience and level are reset so that the next gain starts from 0, below the level at which
    // experience stops.
    setFile("gameExp.txt", 0);
    CannonLayer::GameLv = 1;
    // Minus INT_MIN is 2147483648, one more than an int can hold, so the experience gained is cut
    // to INT_MAX.
    CannonLayer::GameCoinRefresh(INT_MIN, true, false, 4);
    EXPECT_EQ(file("gameExp.txt"), INT_MAX) << "minus INT_MIN does not wrap to a loss";

    // A level-up bonus paid onto a full wallet.
    setFile("quzer.txt", INT_MAX - 20);
    setFile("quzopl.txt", INT_MAX - 2);
    setFile("gameExp.txt", 0);
    CannonLayer::GameLv = 1;
    // 100 points reach level 2. Its 50 coins would pass the top by 30 and its 5 diamonds by 3, so
    // both stop at INT_MAX.
    GameEvents::dispatchNumber(GameEvents::refreshExp, 100);
    EXPECT_EQ(CannonLayer::GameLv, 2);
    EXPECT_EQ(file("quzer.txt"), INT_MAX);
    EXPECT_EQ(file("quzopl.txt"), INT_MAX);
}

}  // namespace
