/*
 * Tests the daily mission set and the boss mission of the play scene. A test stores a state in
 * PlayerPrefs, calls freshScene() so that the panels are built from it, then reports catches
 * through changeMisson() or with a real bullet. The results are read from the panel, the stored
 * keys, the coin and diamond files, PlayStats and the missionDone numbers gathered in done. Keys
 * must be written before freshScene(), and time moves only as the faked clock and the driver's
 * steps move it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlaySceneFixture.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/OwnedListeners.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "game/BossMission.h"
#include "game/Mission.h"
#include "game/MissionSuc.h"
#include "support/LogCapture.h"
#include "tide/core/EventCustom.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/services/UserDefault.h"

using tide::Vec2;

namespace {

constexpr int kDay = 86400;
// 1800000000 / 86400 is 20833 in whole days, so the day starts at 1799971200 and its noon is
// 1800014400, still within a 32-bit int.
constexpr int kNoon = 1800000000 / kDay * kDay + kDay / 2;

// Missions in a single room of the play scene (room 1, the newest room), with the clock at noon.
class MissionsTest : public PlaySceneTest {
  protected:
    // The clock is faked before the room is made, because the panel compares the stored midnight
    // with the current time as it is built. The listener comes first too, so a mission that
    // completes during building is recorded.
    MissionsTest() {
        GameClock::fake(kNoon);
        events.add(GameEvents::missionDone, [this](tide::EventCustom* e) {
            done.push_back(GameEvents::numberFromPayload(e->getUserData()));
        });
        freshScene();  // made on the test's clock
    }
    ~MissionsTest() override { GameClock::useSystemClock(); }

    // Stores a set that expires at the coming midnight and so counts as today's. Key numbers start
    // at 1 while rows start at 0. Follow it with freshScene(), which builds the panel from these
    // keys.
    static void storeSet(int level, const int (&kinds)[3], const int (&counts)[3]) {
        PlayerPrefs::setInt("missionLevel", level);
        PlayerPrefs::setInt("missionTime", GameClock::nextMidnight(GameClock::now()));
        for (int i = 0; i < 3; ++i) {
            PlayerPrefs::setInt("fishKind" + std::to_string(i + 1), kinds[i]);
            PlayerPrefs::setInt("fishNum" + std::to_string(i + 1), counts[i]);
        }
    }
    // The new scene takes over during the first step, so the layer is fetched after it, and
    // mission pointers taken earlier must be read again. The freeze is set before the 31 steps so
    // that no fish spawn during them.
    GameScene* freshScene() {
        director()->replaceScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        FishLayer::bDingping = true;  // no movement, no spawning
        driver.step(31);              // play starts half a second after the scene
        return scene;
    }
    std::vector<MissionSuc*> popups() {
        std::vector<MissionSuc*> found;
        deepshot::test::collect(scene, &found);
        return found;
    }
    // Catches every fish the current level still wants.
    void completeLevel(Mission* m) {
        // Target and kinds are copied first: the last catch advances the level, which changes the
        // target and, after level 5, removes the panel. With the copies the loop ends without
        // touching m again.
        const int target = Mission::targetFor(m->level());
        const int kinds[3] = {m->kind(0), m->kind(1), m->kind(2)};
        for (int row = 0; row < 3; ++row) {
            for (int n = 0; n < target; ++n) m->changeMisson(kinds[row]);
        }
    }

    OwnedListeners events;
    // Payload numbers in order of arrival: 1 for the finished daily set, 2 for a newly opened
    // room.
    std::vector<int> done;
};

// The rows split the kinds into 0-6, 7-13 and 14-20, so no kind fits two rows. The seed makes the
// 300 draws repeatable.
TEST_F(MissionsTest, ANewSetDrawsOneKindFromEachRange) {
    Random::seed(3);
    Mission* m = scene->mission;
    ASSERT_NE(m, nullptr);
    for (int draw = 0; draw < 300; ++draw) {
        m->resetData();
        for (int row = 0; row < 3; ++row) {
            EXPECT_GE(m->kind(row), row * 7);
            EXPECT_LE(m->kind(row), row * 7 + 6);
            EXPECT_EQ(m->caught(row), 0);
            EXPECT_EQ(PlayerPrefs::getInt("fishKind" + std::to_string(row + 1)), m->kind(row));
        }
    }
}

TEST_F(MissionsTest, TheDayResetsOnlyWhenAPanelIsMadeAfterMidnight) {
    storeSet(3, {2, 9, 15}, {4, 1, 0});
    freshScene();
    Mission* m = scene->mission;
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->level(), 3);
    EXPECT_EQ(PlayerPrefs::getInt("missionTime"), GameClock::nextMidnight(kNoon));
    // This is the next day's noon, so the stored midnight has passed. The open panel still counts
    // kind 2 from 4 to 5; the reset waits until a panel is built.
    GameClock::advance(kDay);  // past midnight while the room is open
    m->changeMisson(2);
    EXPECT_EQ(m->level(), 3);
    EXPECT_EQ(m->caught(0), 5) << "the set in play goes on";
    freshScene();
    EXPECT_EQ(scene->mission->level(), 1);
    EXPECT_EQ(scene->mission->caught(0), 0);
    EXPECT_EQ(PlayerPrefs::getInt("missionTime"), GameClock::nextMidnight(kNoon + kDay));
}

// "missionTime" holds the coming midnight: the set starts again only once it has passed.
TEST_F(MissionsTest, TheDailyResetComesOnlyAfterTheStoredMidnight) {
    const struct {
        int storedAhead;  // "missionTime" - now
        bool reset;
    } cases[] = {{1, false}, {0, false}, {-1, true}};
    // The comparison is strict: a stored time equal to now keeps level 4 and its 3 catches, while
    // one second past it starts again at level 1 with none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedAhead);
        storeSet(4, {2, 9, 15}, {3, 0, 0});
        PlayerPrefs::setInt("missionTime", GameClock::now() + c.storedAhead);
        freshScene();
        ASSERT_NE(scene->mission, nullptr);
        EXPECT_EQ(scene->mission->level(), c.reset ? 1 : 4);
        EXPECT_EQ(scene->mission->caught(0), c.reset ? 0 : 3);
    }
}

TEST_F(MissionsTest, ACompleteRowIgnoresItsKindAndLabelsShowCaughtAndTarget) {
    storeSet(1, {2, 9, 15}, {6, 0, 0});
    freshScene();
    Mission* m = scene->mission;
    m->changeMisson(2);
    EXPECT_EQ(m->caught(0), 6);
    EXPECT_EQ(PlayerPrefs::getInt("fishNum1"), 6);
    m->changeMisson(9);
    EXPECT_EQ(PlayerPrefs::getInt("fishNum2"), 1);
    EXPECT_EQ(tide::UserDefault::getInstance()->pendingWrites(), 0u) << "each count is flushed";
    m->changeMisson(30);  // no row of that kind
    EXPECT_EQ(m->caught(1), 1);
    EXPECT_EQ(m->progress(0).label->getString(), "6:6");
    EXPECT_EQ(m->progress(1).label->getString(), "1:6");
    EXPECT_TRUE(popups().empty());
}

// One panel goes through the five levels, each starting from zero counts. Coins come with a tenth
// as many diamonds, so level 4 pays 500 and 50. The done event comes once, after level 5, and the
// stored level 6 marks the day as finished.
TEST_F(MissionsTest, EachLevelWantsItsCountAndPaysItsRewardAsItAdvances) {
    const struct {
        int target;
        int coins;
    } levels[] = {{6, 100}, {8, 200}, {10, 300}, {15, 500}, {20, 700}};
    Mission* m = scene->mission;
    ASSERT_NE(m, nullptr);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const auto& expected = levels[level - 1];
        ASSERT_EQ(scene->mission, m);
        ASSERT_EQ(m->level(), level);
        EXPECT_EQ(Mission::targetFor(level), expected.target);
        EXPECT_EQ(Mission::coinsFor(level), expected.coins);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(m->progress(row).label->getString(), "0:" + std::to_string(expected.target));
        }
        const int coins = file("quzer.txt");
        const int diamonds = file("quzopl.txt");
        completeLevel(m);
        // Paid at once, with the level's advance, not when the pop-up goes.
        EXPECT_EQ(file("quzer.txt"), coins + expected.coins);
        EXPECT_EQ(file("quzopl.txt"), diamonds + expected.coins / 10);
        EXPECT_EQ(PlayerPrefs::getInt("missionLevel"), level + 1);
        ASSERT_EQ(popups().size(), 1u);
        EXPECT_EQ(popups()[0]->getKind(), level);
        // The pop-up goes on its timer's second run, 2.6 s (156 frames) after it opened.
        driver.step(150);
        EXPECT_EQ(popups().size(), 1u) << "still there at 2.5 s";
        driver.step(10);
        EXPECT_TRUE(popups().empty()) << "gone by 2.67 s";
        EXPECT_EQ(file("quzer.txt"), coins + expected.coins) << "and paid nothing more";
    }
    EXPECT_EQ(PlayStats::current().missions, 5);
    EXPECT_EQ(PlayStats::current().bonus, 1800);
    EXPECT_EQ(done, std::vector<int>{1});
    EXPECT_EQ(scene->mission, nullptr);
    EXPECT_EQ(PlayerPrefs::getInt("missionLevel"), 6);
    freshScene();
    EXPECT_EQ(scene->mission, nullptr) << "no panel for the rest of the day";
}

TEST_F(MissionsTest, ALevelLeftDuringItsPopUpIsPaidOnce) {
    const int coins = file("quzer.txt");
    // Thirty frames are well inside the pop-up's 156, so it still shows when queding() is called.
    // The last catch has already paid and stored level 2, so nothing is lost or repeated.
    completeLevel(scene->mission);
    driver.step(30);
    scene->queding();
    driver.step(5);
    EXPECT_EQ(file("quzer.txt"), coins + 100);
    EXPECT_EQ(PlayStats::current().missions, 1);
    EXPECT_EQ(PlayerPrefs::getInt("missionLevel"), 2);
}

// A set stored with every count at its target (the game ended between a catch's count and the
// level's advance, or the file was edited) completes when its panel is built.
TEST_F(MissionsTest, AStoredCompleteSetCompletesWhenThePanelIsBuilt) {
    const struct {
        const char* label;
        int level;
        int counts[3];
        int levelAfter;
        int coins;
        bool panel;
    } cases[] = {
        {"level 2 at its targets", 2, {8, 8, 8}, 3, 200, true},
        {"counts beyond the targets", 1, {9, 6, 40}, 2, 100, true},
        {"the day's last level", 5, {20, 20, 20}, 6, 700, false},
        {"one count short", 3, {10, 9, 10}, 3, 0, true},
    };
    // Coins and diamonds are read before freshScene(), because the payment is made while the panel
    // is built. Its 32 frames are fewer than the pop-up's 156, so the pop-up can still be counted
    // afterwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        storeSet(c.level, {2, 9, 15}, c.counts);
        const int coins = file("quzer.txt");
        const int diamonds = file("quzopl.txt");
        freshScene();
        EXPECT_EQ(PlayerPrefs::getInt("missionLevel"), c.levelAfter);
        EXPECT_EQ(file("quzer.txt"), coins + c.coins);
        EXPECT_EQ(file("quzopl.txt"), diamonds + c.coins / 10);
        EXPECT_EQ(scene->mission != nullptr, c.panel);
        if (scene->mission) {
            EXPECT_EQ(scene->mission->level(), c.levelAfter);
        }
        const std::vector<MissionSuc*> shown = popups();
        ASSERT_EQ(shown.size(), c.coins ? 1u : 0u);
        if (c.coins) {
            EXPECT_EQ(shown[0]->getKind(), c.level);
        }
    }
}

// The mending differs by case: level 0 discards the set, a count of 99 at level 2 becomes the
// target 8, and kind 40, outside row 0's 0-6, is drawn again with its count going from 3 to 0.
// Each case must also leave a log line, so the capture is made anew inside the loop.
TEST_F(MissionsTest, AStoredSetThatCannotBeRightIsMendedBeforeUse) {
    const struct {
        const char* label;
        int level;
        int kinds[3];
        int counts[3];
        int levelAfter;
        const char* firstLabel;
    } cases[] = {
        {"a level below 1 starts afresh", 0, {2, 9, 15}, {3, 3, 3}, 1, "0:6"},
        {"a count above the target shows the target", 2, {2, 9, 15}, {99, 0, 0}, 2, "8:8"},
        {"a kind outside its row is drawn again", 1, {40, 9, 15}, {3, 3, 3}, 1, "0:6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        deepshot::test::LogCapture log;
        storeSet(c.level, c.kinds, c.counts);
        freshScene();
        Mission* m = scene->mission;
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->level(), c.levelAfter);
        EXPECT_LE(m->kind(0), 6);
        EXPECT_GE(m->kind(1), 7);
        EXPECT_EQ(m->progress(0).label->getString(), c.firstLabel);
        EXPECT_FALSE(log.lines().empty());
    }
}

// Integer division gives steps of three: 3 rooms make 5 / 3 = 1 and 4 rooms make 6 / 3 = 2. With
// 12 rooms open, create() returns null.
TEST_F(MissionsTest, BossTargetsGrowWithTheOpenRooms) {
    const int targets[] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};  // (rooms + 2) / 3 for 1..11 rooms
    for (int rooms = 1; rooms <= 11; ++rooms) {
        EXPECT_EQ(BossMission::targetFor(rooms), targets[rooms - 1]) << rooms;
    }
    PlayerPrefs::setInt("unlockRoomNum", 12);
    EXPECT_EQ(BossMission::create(), nullptr);
}

// The boss mission stands only in the newest room, and only while a room is left to open.
TEST_F(MissionsTest, TheBossMissionStandsInTheNewestRoomUpToTheEleventh) {
    const struct {
        int unlocked;
        int room;  // HallBase::RoomType, 0-based
        bool shown;
    } cases[] = {{5, 4, true}, {5, 3, false}, {5, 5, false}, {11, 10, true}, {12, 11, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unlocked) + " rooms, in room " + std::to_string(c.room + 1));
        PlayerPrefs::setInt("unlockRoomNum", c.unlocked);
        // RoomType counts from 0 and unlockRoomNum from 1, so with 5 rooms open the newest is
        // RoomType 4. It is static, so it is set before the scene is made and put back to 0 after
        // the loop.
        HallBase::RoomType = c.room;
        freshScene();
        EXPECT_EQ(scene->bossMission != nullptr, c.shown);
    }
    HallBase::RoomType = 0;
}

// With one room open the target is 1, so a single boss of kind 25 is enough. The count then
// returns to 0, unlockRoomNum goes to 2, and the mission leaves the scene, since room 1 is no
// longer the newest.
TEST_F(MissionsTest, TheNewestRoomsOddBossOpensTheNextRoom) {
    PlayerPrefs::setInt("unlockRoomNum", 1);
    PlayerPrefs::setInt("bossNum", 0);
    freshScene();
    ASSERT_NE(scene->bossMission, nullptr);
    FishLayer::bDingping = true;
    Fish* even = addFish(62, Vec2(300, 300), 40);
    ASSERT_EQ(even->kind, 24);
    addBullet(5, Vec2(300, 300));
    driver.step();
    ASSERT_TRUE(even->dead);
    EXPECT_EQ(PlayerPrefs::getInt("bossNum"), 0) << "kind 24 does not count";
    Fish* odd = addFish(63, Vec2(600, 300), 40);
    ASSERT_EQ(odd->kind, 25);
    addBullet(5, Vec2(600, 300));
    driver.step();
    ASSERT_TRUE(odd->dead);
    EXPECT_EQ(PlayerPrefs::getInt("unlockRoomNum"), 2);
    EXPECT_EQ(PlayerPrefs::getInt("bossNum"), 0);
    EXPECT_EQ(done, std::vector<int>{2});
    EXPECT_EQ(scene->bossMission, nullptr);
    EXPECT_EQ(PlayStats::current().roomsUnlocked, 1);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->getKind(), 92);
    const int coins = file("quzer.txt");
    // Three seconds outlast the 2.6 of a level's pop-up, so a payment made on closing would show
    // here.
    driver.step(60 * 3);
    EXPECT_EQ(file("quzer.txt"), coins) << "a room is its own reward";

    // Another room than the newest has no boss mission.
    HallBase::RoomType = 3;
    freshScene();
    EXPECT_EQ(scene->bossMission, nullptr);
    HallBase::RoomType = 0;
}

// Goes through a real hit instead of calling changeMisson(), so it covers the way from the bullet
// to the row for kinds 7-13.
TEST_F(MissionsTest, CaughtFishReachTheMissionPanel) {
    storeSet(1, {2, 9, 15}, {0, 0, 0});
    freshScene();
    Fish* fish = addFish(9, Vec2(400, 300));
    addBullet(5, Vec2(400, 300));
    driver.step();
    ASSERT_TRUE(fish->dead);
    EXPECT_EQ(scene->mission->caught(1), 1);
}

}  // namespace
