/*
 * Plays whole matches one frame at a time in the real game scene and checks what a player would
 * see: seats, scoreboard, clock, robots, closing banner, results panel, rank reward and
 * consolation wheel. The fixture writes the preferences, hall settings and message texts first,
 * then start() builds the scene, ticks() or driver.step() moves time on, and the match ends either
 * through the clock or through endAt(). Settings and results travel through static fields, stored
 * preferences and the two balance files, so a test sets its inputs before start() and compares
 * balances with values read earlier. The reward and wheel arithmetic is also checked directly,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "fish/Fish.h"
#include "fish/FishArchive.h"
#include "fish/FishCatch.h"
#include "fish/FishLayer.h"
#include "game/AllRobot.h"
#include "game/weapons/PlayFixture.h"
#include "shop/Gongxi.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/resources/Plist.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/AudioEngine.h"
#include "tide/services/RecordingAudioBackend.h"
#include "weapons/Cannon.h"

using tide::Vec2;

namespace {

// A match in room 90 with three robots, the reef frozen.
class MatchSceneTest : public PlayTest {
  protected:
    MatchSceneTest() {
        // An exit asked for through this handler becomes a no-op, so it can't end the test
        // process.
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([this](const std::string& line) { logs.push_back(line); });
        // The four keys are added to what the file already holds and written back under the same
        // name. GameData is purged after the write; data read again before it would lack the new
        // keys.
        tide::ValueMap messages =
            tide::readPlistFile(deepshot::test::testAssetsDir() + "gameinfo.plist");
        messages["robotNName5"] = tide::Value("Rob");
        messages["frist_match_reward"] = tide::Value("First match bonus");
        messages["duihuanchenggong"] = tide::Value("The wheel returns %d coins");
        messages["zuanpanwf"] = tide::Value("Spin");
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        GameData::purge();
        GameScene::cGameType = 1;
        HallBase::RoomType = 90;
        HallBase::bs_moshi = 1;
        HallBase::sceneLowPao = 1;
        HallBase::sceneHighPao = 8;
        HallBase::player_pos = 1;
        // The last number of each row arrives in bRobotVip: seat 2 gets 2 and seat 3 gets 0. The
        // skill cannon test needs one robot with VIP and one without, so changing these rows
        // changes that test.
        const int records[3][4] = {{0, 2, 5, 0}, {2, 3, 6, 2}, {3, 4, 7, 0}};
        for (int i = 0; i < 4; ++i) {
            HallBase::robot1[i] = records[0][i];
            HallBase::robot2[i] = records[1][i];
            HallBase::robot3[i] = records[2][i];
        }
        using deepshot::test::addBlankFrame;
        using deepshot::test::addBlankPicture;
        // Each strip is eleven cells wide, here 20 x 11 = 220 pixels. Blank pictures are enough
        // because the tests read a label's string, not its pixels.
        addBlankPicture("img/style_num_3.png", 20 * 11, 25);
        addBlankPicture("img/style_num_4.png", 24 * 11, 37);
        addBlankPicture("img/style_num_5.png", 36 * 11, 44);
        addBlankFrame("bs_jifenban1.png", 240, 240);
        addBlankFrame("common_queren.png", 120, 50);
        addBlankFrame("common_queren_d.png", 120, 50);
        // 600 entrants give a field of 601, since the player is counted on top.
        PlayerPrefs::setInt("bisairenshu", 600);
        // Marks the first-match bonus as already paid. With 0 here, 2000 extra coins would upset
        // the coin sums of the other tests.
        PlayerPrefs::setInt("ishadmatch", 1);
        PlayerPrefs::setString("player_name", "me");
        // A fixed seed makes the unforced draws repeat from run to run.
        Random::seed(21);
    }
    // The log sink captures this fixture and the other values are static, so all of them outlive a
    // test unless put back. The sink has to go before `logs` is destroyed, which holds here
    // because a destructor's body runs before its members are torn down.
    ~MatchSceneTest() override {
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
        FishLayer::bDingping = false;
        GameScene::musicLock = false;
    }
    // Can be called several times in one test: each call runs a new scene and points `scene` at
    // it, so labels, cannons and seats fetched earlier belong to the old one. The 1 + 31 frames
    // last about half a second, short of the clock's first tick, which is why the clock still
    // reads 04:59 afterwards.
    void start() {
        director()->runWithScene(GameScene::createScene());
        driver.step();
        scene = deepshot::test::runningLayer<GameScene>(director());
        ASSERT_NE(scene, nullptr);
        FishLayer::bDingping = true;
        driver.step(31);
    }
    // The match clock's ticks without waiting for them.
    void ticks(int n) {
        // Each call takes one second off the clock directly. No frame runs in between, so slides,
        // taps and the closing banner still need driver.step() afterwards.
        for (int i = 0; i < n; ++i) scene->updateBossTime(1);
    }
    // Ends the match with the player at `rank` and waits for the results panel.
    void endAt(int rank) {
        // What the clock does at zero, with the test's rank in place of the field's.
        AllRobot::myrank = rank;
        // The rank has to be in place before this call, because the reward, the sound and the
        // recorded rank follow from it. The wait below lasts at most 480 frames, or 8 seconds;
        // callers check for themselves that the confirm button has appeared.
        scene->getCannonLayer()->ShowMatchOver();
        driver.stepUntil([this] { return item(CannonLayer::kResultsConfirmName) != nullptr; },
                         60 * 8);
    }
    // Looks for a substring in the lines gathered since the fixture was built; start() doesn't
    // empty them.
    bool logged(const std::string& text) const {
        for (const auto& line : logs) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Null until start(), and not owned here: the director's running scene keeps it alive, so it
    // must not be used once the match has been left.
    GameScene* scene = nullptr;
    std::vector<std::string> logs;
};

// Seats 0 and 1 are the bottom pair: the player takes the one named by player_pos and a robot gets
// the other, while seats 2 and 3 are robots either way.
TEST_F(MatchSceneTest, ThePlayersSideDecidesWhichBottomSeatIsARobot) {
    for (int side : {0, 1}) {
        HallBase::player_pos = side;
        start();
        EXPECT_EQ(GameScene::cSelfPos, side);
        EXPECT_EQ(GameScene::bRobotPos[0], side == 1);
        EXPECT_EQ(GameScene::bRobotPos[1], side == 0);
        EXPECT_TRUE(GameScene::bRobotPos[2]);
        EXPECT_TRUE(GameScene::bRobotPos[3]);
        EXPECT_EQ(GameScene::bRobotVip[2], 2);  // robot2's record
        for (int s = 0; s < 4; ++s) {
            // The player's own seat has no IQ to check.
            if (!GameScene::bRobotPos[s]) continue;
            EXPECT_GE(GameScene::cRobotIQ[s], 1);
            EXPECT_LE(GameScene::cRobotIQ[s], 3);
        }
        EXPECT_EQ(scene->getCannonLayer()->getCannon()->getPositionX(),
                  side == 0 ? CannonLayer::robotPos1 : CannonLayer::robotPos2);
    }
}

TEST_F(MatchSceneTest, TheScoreboardSlidesOutAfterFiveSecondsAndTogglesBy170) {
    start();
    tide::MenuItem* board = scene->getScoreboard();
    ASSERT_NE(board, nullptr);
    const float in = board->getPositionX();
    // With the 32 frames of start() this makes 272 frames, about 4.5 seconds, so the board is
    // still out. The next 120 bring it to about 6.5 seconds, past both the five-second mark and
    // the slide.
    driver.step(60 * 4);
    EXPECT_TRUE(scene->isBoardShown());
    driver.step(60 * 2);
    EXPECT_FALSE(scene->isBoardShown());
    EXPECT_NEAR(board->getPositionX(), in - 170, 0.5);
    scene->bs_jifenban_hs();
    // 40 frames, two thirds of a second, let the slide finish before the position is read.
    driver.step(40);
    EXPECT_TRUE(scene->isBoardShown());
    EXPECT_NEAR(board->getPositionX(), in, 0.5);
    scene->bs_jifenban_hs();
    driver.step(40);
    EXPECT_NEAR(board->getPositionX(), in - 170, 0.5);
}

TEST_F(MatchSceneTest, TheRankShowsTheEntrantsUntilTheFifthTickThenThePlayersRank) {
    start();
    ASSERT_NE(scene->getRankLabel(), nullptr);
    EXPECT_EQ(scene->getRankLabel()->getString(), "600");
    EXPECT_EQ(scene->getField()->getPlayers().size(), 601u);
    ticks(4);
    EXPECT_EQ(scene->getRankLabel()->getString(), "600");
    // One addition of 2000000000 still fits a signed 32-bit int, whose limit is 2147483647, but
    // the sum of 4000000000 does not. The same score also puts the player first, so the rank on
    // the fifth tick is known to be 1.
    GameScene::bs_jiafen(3, 2000000000);
    GameScene::bs_jiafen(3, 2000000000);
    ticks(1);
    EXPECT_EQ(scene->getRankLabel()->getString(), "1");
    EXPECT_EQ(AllRobot::myrank, 1);
    // The player's score and the top row show 64-bit totals.
    EXPECT_EQ(GameScene::bs_jfb_l[3]->getString(), "4000000000");
    EXPECT_EQ(GameScene::bs_jfb_l[0]->getString(), "4000000000");
    EXPECT_EQ(GameScene::bs_jfb_n[0]->getString(), "me");
}

// The values lie on both sides of the range: 0 and -3 below it, 5001 above. Each falls back to 500
// entrants, hence 501 players with the player included, and leaves a log line naming the
// preference.
TEST_F(MatchSceneTest, AStoredEntrantCountOutsideItsRangeCountsAsFiveHundred) {
    for (int stored : {0, 5001, -3}) {
        PlayerPrefs::setInt("bisairenshu", stored);
        start();
        EXPECT_EQ(scene->getField()->getPlayers().size(), 501u) << stored;
        EXPECT_TRUE(logged("bisairenshu")) << stored;
    }
}

TEST_F(MatchSceneTest, TheClockCountsDownWarnsAtOneMinuteAndEndsAtZero) {
    start();
    ASSERT_NE(scene->getClockLabel(), nullptr);
    EXPECT_EQ(scene->getClockLabel()->getString(), "04:59");
    // The clock starts at 299 seconds, so 238 ticks leave 61, one second before the warning.
    ticks(GameScene::kMatchSeconds - 61);
    EXPECT_EQ(scene->getClockLabel()->getString(), "01:01");
    EXPECT_FALSE(GameScene::musicLock);
    // At 60 seconds the music changes to one of two closing tracks and musicLock goes on. It stays
    // on until the clock reaches zero.
    ticks(1);
    EXPECT_EQ(scene->getClockLabel()->getString(), "01:00");
    EXPECT_TRUE(GameScene::musicLock);
    const std::string music = audio()->currentMusic();
    EXPECT_TRUE(music == "music/matchtimeover_1.mp3" || music == "music/matchtimeover_2.mp3")
        << music;
    // 59 more ticks leave one second, so the match must still be running; the tick after them is
    // the one that ends it.
    ticks(59);
    EXPECT_FALSE(scene->isGameOver());
    ticks(1);
    EXPECT_EQ(scene->getClockLabel()->getString(), "00:00");
    EXPECT_TRUE(scene->isGameOver());
    EXPECT_FALSE(GameScene::musicLock);
    EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath("matchoverwf0")), 1u);
    // Touches are over: no shot, no quit box, no fan.
    const int coins = file("quzer.txt");
    // A shot during play is paid for in coins, so an unchanged balance shows that this tap fired
    // nothing.
    driver.tap(Vec2(500, 300));
    driver.step(2);
    EXPECT_EQ(file("quzer.txt"), coins);
    // Calls the handlers directly as well as pressing the back key, so the refusal has to lie in
    // the handlers and not just in dead buttons.
    scene->GameQuit();
    scene->GameSetox();
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(2);
    EXPECT_EQ(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr);
    EXPECT_FALSE(HallBase::exitIsCun);
}

// From the end on the skills do nothing, by key or by button, at the closing banner and over the
// results: no diamonds, no effect (a VIP player, who may use them during the match).
TEST_F(MatchSceneTest, AfterTheEndNoSkillKeyOrButtonDoesAnything) {
    PlayerPrefs::setInt("player_vip", 1);
    // With 100 diamonds in hand and VIP set, neither a lack of money nor a lack of rights can
    // explain why a skill does nothing.
    setFile("quzopl.txt", 100);
    start();
    ticks(GameScene::kMatchSeconds);
    ASSERT_TRUE(scene->isGameOver());
    CannonLayer* station = scene->getCannonLayer();
    // The same presses are made twice in one match: first right after the clock reaches zero, then
    // once the confirm button of the results exists.
    for (const char* stage : {"the closing banner", "the results"}) {
        SCOPED_TRACE(stage);
        if (std::string(stage) == "the results") {
            ASSERT_TRUE(driver.stepUntil(
                [this] { return item(CannonLayer::kResultsConfirmName) != nullptr; }, 60 * 8));
        }
        pressEverySkill();
        EXPECT_EQ(PlayStats::current().diamondsSpent, 0);
        EXPECT_EQ(PlayStats::current().skills, 0);
        // A skill that starts disables its button, so an enabled button means that the press had
        // no effect.
        for (int s = 0; s < CannonLayer::kSkills; ++s) {
            EXPECT_TRUE(station->skillButton(static_cast<CannonLayer::Skill>(s))->isEnabled())
                << CannonLayer::kSkillNames[s] << " started";
        }
        EXPECT_FALSE(station->anySkillCannonUp());
        EXPECT_EQ(station->getChildByTag(CannonLayer::kNoticeTag), nullptr);
    }
    // The balance is the starting 100 plus the rank's diamonds for kind 1, which is room 90.
    // Anything spent on a skill would show as a shortfall.
    EXPECT_EQ(file("quzopl.txt"), 100 + CannonLayer::matchReward(1, AllRobot::myrank).diamonds);
}

// A leave box opened before the end closes at the end: a tap where its confirm button stood,
// during the closing banner, leaves nothing, and the rank reward is paid and recorded.
TEST_F(MatchSceneTest, ALeaveBoxOpenedBeforeTheEndClosesThereAndTheRewardIsPaid) {
    start();
    scene->GameQuit();
    driver.step(30);  // the box has grown to its size
    tide::MenuItem* confirm = item(GameScene::kConfirmName);
    ASSERT_NE(confirm, nullptr);
    // The button's place is saved in world coordinates while the box exists, because the box and
    // its button are gone by the time of the tap.
    const Vec2 at = confirm->getParent()->convertToWorldSpace(confirm->getPosition());
    const int coins = file("quzer.txt");
    const int diamonds = file("quzopl.txt");
    GameScene::bs_jiafen(3, 2000000000);  // first place
    ticks(GameScene::kMatchSeconds);
    ASSERT_EQ(AllRobot::myrank, 1);
    EXPECT_EQ(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr);
    EXPECT_FALSE(HallBase::exitIsCun);
    driver.step(10);
    driver.tap(at);
    driver.step(2);
    // Had the tap still reached the confirm button, the match would have been left before the
    // results could pay.
    ASSERT_EQ(deepshot::test::runningLayer<GameScene>(director()), scene) << "left unpaid";
    ASSERT_TRUE(driver.stepUntil(
        [this] { return item(CannonLayer::kResultsConfirmName) != nullptr; }, 60 * 8));
    EXPECT_EQ(file("quzer.txt"), coins + 30000);
    EXPECT_EQ(file("quzopl.txt"), diamonds + 250);
    // The key is made of the kind and the rank, so this counts one first place in a kind 1 match.
    EXPECT_EQ(PlayerPrefs::getInt("bag_bisai_1_1"), 1);
}

// The match clock counts one second of game time a tick, from the scene's start.
TEST_F(MatchSceneTest, TheMatchClockTicksOnceASecond) {
    start();
    // start() has already used part of the first second, so the first tick is just awaited; the
    // loop then measures whole seconds from one tick to the next.
    ASSERT_TRUE(driver.stepUntil([this] { return scene->getMatchSeconds() == 298; }, 62));
    // One second of frame times: 60 frames, or 61 where their float sum falls just short.
    for (int left = 297; left >= 294; --left) {
        int frames = 0;
        // The limit of 70 frames stops the loop if the clock stands still, and the upper bound
        // below then fails.
        while (scene->getMatchSeconds() != left && frames < 70) {
            driver.step();
            ++frames;
        }
        EXPECT_GE(frames, 60) << left;
        EXPECT_LE(frames, 61) << left;
    }
    EXPECT_EQ(scene->getClockLabel()->getString(), "04:54");
}

// A robot's IQ by room at the edges of r = trunc(random x 100).
TEST_F(MatchSceneTest, ARobotsIqFollowsTheRoomAtTheEdgesOfItsDraw) {
    start();
    struct Case {
        int room, r, iq;
    };
    const Case cases[] = {
        {90, 0, 3},  {90, 9, 3},  {90, 10, 2}, {90, 49, 2}, {90, 50, 1}, {91, 9, 3},
        {91, 10, 2}, {91, 69, 2}, {91, 70, 1}, {92, 14, 3}, {92, 15, 2}, {92, 89, 2},
        {92, 90, 1}, {93, 19, 3}, {93, 20, 2}, {93, 69, 2}, {93, 70, 1}, {93, 99, 1},
    };
    for (const Case& c : cases) {
        // The room is changed on the running scene, so a single start() serves all the cases.
        scene->roomNumber = c.room;
        // The half step puts the draw in the middle of its bucket, away from rounding at the
        // edges. For r = 9 the fraction is 0.095, which times 100 gives 9.5 and truncates to 9; in
        // room 90 that is the last value with IQ 3.
        const long raw = static_cast<long>((c.r + 0.5) / 100 * 2147483648.0);
        Random::setRawSource([raw] { return raw; });
        EXPECT_EQ(scene->GetRobotIQ(), c.iq) << "room " << c.room << " r " << c.r;
        Random::setRawSource(nullptr);
    }
}

// A VIP robot's skill cannon at its step: r = trunc(random x 75) below 25 the area cannon, below
// 50 the laser, else the VIP cannon for 300 steps; at the end the normal cannon returns and the
// next one is 500..2000 steps away. A robot without VIP never takes one.
TEST_F(MatchSceneTest, AVipRobotTakesTheSkillCannonOfItsDrawForItsSpan) {
    start();
    ASSERT_TRUE(driver.stepUntil([this] { return scene->isPlaying(); }, 60));
    ASSERT_EQ(GameScene::bRobotVip[2], 2);
    ASSERT_EQ(GameScene::bRobotVip[3], 0);
    CannonLayer* station = scene->getCannonLayer();
    // A reference to the live seat, so the flags read below follow the scene as it steps.
    const CannonLayer::RobotSeat& seat = station->robotSeat(2);
    const int normal = seat.cannonIndex;
    enum Which { Area, Laser, Vip };
    const std::pair<int, Which> cases[] = {{0, Area},   {24, Area}, {25, Laser},
                                           {49, Laser}, {50, Vip},  {74, Vip}};
    // Every draw returns the same value until the raw source is cleared, so it's held just for the
    // few frames around the step under test.
    auto hold = [](double d) {
        const long raw = static_cast<long>(d * 2147483648.0);
        Random::setRawSource([raw] { return raw; });
    };
    for (const auto& [r, which] : cases) {
        SCOPED_TRACE(r);
        // Sets the skill two steps ahead instead of waiting out the real delay of at least 500
        // steps.
        scene->robotSkillAt[2] = scene->robotSkillTimer[2] + 2;
        const int at = scene->robotSkillAt[2];
        // For r = 24 this is 24.5 / 75, which the game turns back into 24, the last area cannon; r
        // = 25 is the first laser.
        hold((r + 0.5) / 75);
        ASSERT_TRUE(driver.stepUntil([&] { return scene->robotSkillTimer[2] >= at; }, 6));
        Random::setRawSource(nullptr);
        EXPECT_EQ(seat.areaUp, which == Area);
        EXPECT_EQ(seat.laserUp, which == Laser);
        EXPECT_EQ(seat.vipUp, which == Vip);
        // The VIP cannon has a fixed span. The other two take theirs from a table by the seat's
        // level, multiplied by 60 to give steps.
        const int span = which == Vip     ? 300
                         : which == Area ? 60 * kAreaActive[seat.areaLevel]
                                         : 60 * kLaserActive[seat.laserLevel];
        EXPECT_EQ(scene->robotSkillEnd[2], at + span);
        // Jumps to two steps before the end. The timer going back to 0 marks that the cannon has
        // been put away and the next one scheduled.
        scene->robotSkillTimer[2] = scene->robotSkillEnd[2] - 2;
        hold(0.5);
        ASSERT_TRUE(driver.stepUntil([this] { return scene->robotSkillTimer[2] == 0; }, 6));
        Random::setRawSource(nullptr);
        EXPECT_FALSE(seat.areaUp || seat.laserUp || seat.vipUp);
        EXPECT_EQ(seat.cannon->kind, normal);
        EXPECT_EQ(scene->robotSkillAt[2], 1250) << "trunc(0.5 x 1500 + 500)";
    }
    // Seat 3 has no VIP, so its timer hasn't moved in all the frames stepped above.
    EXPECT_EQ(scene->robotSkillTimer[3], 0);
}

TEST_F(MatchSceneTest, TheFirstMatchPaysTwoThousandCoinsOnce) {
    // Undoes the fixture's setting before start(), so that this match counts as the player's
    // first.
    PlayerPrefs::setInt("ishadmatch", 0);
    const int coins = file("quzer.txt");
    start();
    driver.step(60 * 2);
    EXPECT_EQ(file("quzer.txt"), coins + 2000);
    EXPECT_EQ(PlayerPrefs::getInt("ishadmatch"), 1);
    EXPECT_EQ(PlayStats::current().matchCoins, 2000);
    // The second match finds ishadmatch at 1 and must add nothing, so the total is still compared
    // with the balance from before the first match.
    start();
    driver.step(60 * 3);
    EXPECT_EQ(file("quzer.txt"), coins + 2000);
}

TEST_F(MatchSceneTest, TheCatchChanceRedrawsAtTheFirstTickAndThenEveryInterval) {
    start();
    GameScene::is_success_load = true;
    GameScene::jia_gailv = 100;
    struct Case {
        int interval;
        std::vector<int> redraws;  // ticks 1..7
    };
    for (const Case& c : {Case{3, {1, 4, 7}}, Case{0, {1, 2, 3, 4, 5, 6, 7}}}) {
        // A new scene for each interval starts the tick count afresh, so the first tick is again a
        // redraw. Interval 3 then gives ticks 1, 4 and 7, and interval 0 gives every tick.
        start();
        GameScene::gailv_shijian = c.interval;
        std::vector<int> seen;
        for (int t = 1; t <= 7; ++t) {
            // Cleared before each tick, so finding it set afterwards means that this very tick
            // redrew. With jia_gailv at 100 the test counts on each redraw setting it.
            GameScene::is_jiafen = false;
            ticks(1);
            if (GameScene::is_jiafen) seen.push_back(t);
        }
        EXPECT_EQ(seen, c.redraws) << c.interval;
    }
    // Static, so it would otherwise stay on for the tests that follow.
    GameScene::is_success_load = false;
}

TEST_F(MatchSceneTest, RobotsFireAtTheBiggestFishInViewEveryTwelveFramesUnlessBroke) {
    // A chance of zero keeps both fish alive, so the target can't change and the robots' money
    // moves only by the cost of their shots.
    FishCatch::chanceSource = [](int, int, int, float, int, float) { return 0.0f; };
    start();
    Fish* small = Fish::create(3, -1, 1);
    Fish* big = Fish::create(12, -1, 1);
    small->fishSprite->setPosition(Vec2(300, 300));
    big->fishSprite->setPosition(Vec2(700, 300));
    for (Fish* f : {small, big}) {
        // Each fish goes into the layer as a child and into fishList, as the robots' targets are
        // looked up among the listed fish.
        scene->getFishLayer()->addChild(f, 10);
        scene->getFishLayer()->fishList.push_back(f);
    }
    CannonLayer* station = scene->getCannonLayer();
    for (int s : {0, 2, 3}) CannonLayer::RobotMoney[s] = 1000000;
    // Seat 2 has as much money as the others but is marked as waiting for a top-up, so it must not
    // spend any.
    station->robotSeat(2).waitingTopUp = true;
    // 48 frames at one shot every twelve make four shots, or three if the robot's count wasn't at
    // its start when the wait began.
    driver.step(48);
    for (int s : {0, 3}) {
        EXPECT_EQ(scene->getFishLayer()->robotTargets[s], big) << s;
        const int cost = CannonLayer::cBeiShu[station->robotSeat(s).cannonIndex];
        const int shots = (1000000 - CannonLayer::RobotMoney[s]) / cost;
        EXPECT_GE(shots, 3) << s;
        EXPECT_LE(shots, 4) << s;
    }
    EXPECT_EQ(CannonLayer::RobotMoney[2], 1000000);
    FishCatch::chanceSource = &FishCatch::catchChance;
}

// Every cell of the four kinds' tables, at both edges of each rank bucket.
TEST(MatchRewardTest, RankRewardsByKindAndBucket) {
    struct Bucket {
        int first, last;
    };
    // Both ends are inclusive and the buckets join without gaps, from rank 1 to rank 150.
    const Bucket buckets[7] = {{1, 1}, {2, 2}, {3, 3}, {4, 7}, {8, 40}, {41, 79}, {80, 150}};
    // Rows are kinds 1 to 4 and columns are the buckets above, for coins and diamonds alike. Rank
    // 41 in kind 2 falls into the sixth bucket and pays 15000 coins and 75 diamonds.
    const int coins[4][7] = {{30000, 20000, 10000, 8000, 5000, 3000, 1000},
                             {200000, 150000, 100000, 80000, 25000, 15000, 10000},
                             {300000, 200000, 100000, 80000, 50000, 30000, 30000},
                             {600000, 400000, 200000, 160000, 100000, 60000, 60000}};
    const int diamonds[4][7] = {{250, 150, 100, 50, 25, 15, 5},
                                {1000, 750, 500, 400, 125, 75, 50},
                                {3000, 2000, 1000, 800, 500, 300, 300},
                                {6000, 4000, 2000, 1600, 1000, 600, 600}};
    for (int kind = 1; kind <= 4; ++kind) {
        for (int b = 0; b < 7; ++b) {
            for (int rank : {buckets[b].first, buckets[b].last}) {
                const CannonLayer::Reward r = CannonLayer::matchReward(kind, rank);
                EXPECT_EQ(r.coins, coins[kind - 1][b]) << "kind " << kind << " rank " << rank;
                EXPECT_EQ(r.diamonds, diamonds[kind - 1][b]) << "kind " << kind << " rank " << rank;
            }
        }
        // Ranks just outside the paid range, 0 and 151, and one far beyond it pay nothing in any
        // kind.
        for (int rank : {0, 151, 600}) {
            const CannonLayer::Reward r = CannonLayer::matchReward(kind, rank);
            EXPECT_EQ(r.coins + r.diamonds, 0) << "kind " << kind << " rank " << rank;
        }
    }
}

TEST(MatchRewardTest, WheelSharesAtEachEdgeAndPrizeLimits) {
    // Each pair of entries holds the first and last draw of a share, over 0 to 99. A draw of 30
    // still gives 15 percent and 31 already gives 20.
    const std::pair<int, int> edges[] = {{0, 10},  {10, 10}, {11, 15}, {30, 15}, {31, 20}, {40, 20},
                                         {41, 25}, {45, 25}, {46, 30}, {55, 30}, {56, 35}, {80, 35},
                                         {81, 40}, {95, 40}, {96, 50}, {99, 50}};
    for (const auto& [r, percent] : edges) EXPECT_EQ(CannonLayer::wheelPercent(r), percent) << r;
    // Whole products pay in full, the rest rounds down to the coin.
    const struct {
        long long loss;
        int percent;
        int prize;
    } prizes[] = {
        {10000, 10, 1000}, {14100, 35, 4935}, {10020, 35, 3507},  {10001, 35, 3500},
        {12345, 15, 1851}, {99999, 50, 49999}, {20000, 20, 4000}, {10010, 30, 3003},
        {-5000, 50, 0},    {0, 50, 0},         {6000000000LL, 50, 2147483647},
    };
    // 12345 at 15 percent is 1851.75 and pays 1851, while 14100 at 35 percent is exactly 4935 and
    // must not lose a coin to rounding. A loss of zero or less pays 0, and half of 6000000000 is
    // held at 2147483647, the largest 32-bit int.
    for (const auto& p : prizes) {
        EXPECT_EQ(CannonLayer::wheelPrize(p.loss, p.percent), p.prize) << p.loss << " " << p.percent;
    }
}

TEST_F(MatchSceneTest, ResultsPayTheRankRewardCountAPodiumAndLeaveOnConfirm) {
    struct Case {
        int room;
        int rank;
        const char* sound;
        bool podium;
        int coins, diamonds;
    };
    // Ranks 1 to 3 share one sound and count as a podium, the other paid ranks share a second, and
    // an unpaid rank has its own.
    const Case cases[] = {
        {90, 1, "matchoverwf1", true, 30000, 250},  {90, 2, "matchoverwf1", true, 20000, 150},
        {90, 3, "matchoverwf1", true, 10000, 100},  {90, 4, "matchoverwf2", false, 8000, 50},
        {90, 151, "matchoverwf4", false, 0, 0},     {91, 3, "matchoverwf1", true, 100000, 500},
        {92, 8, "matchoverwf2", false, 50000, 500}, {93, 150, "matchoverwf2", false, 60000, 600},
    };
    int played = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "room " << c.room << " rank " << c.rank);
        HallBase::RoomType = c.room;
        // The kind is the room number less 89, so rooms 90 to 93 are kinds 1 to 4; the podium key
        // below uses the same sum.
        HallBase::bs_moshi = c.room - 89;
        start();
        const int coins = file("quzer.txt");
        const int diamonds = file("quzopl.txt");
        const CannonLayer::Reward reward{c.coins, c.diamonds};
        const std::string podium =
            "bag_bisai_" + std::to_string(c.room - 89) + "_" + std::to_string(c.rank);
        const int podiums = PlayerPrefs::getInt(podium);
        // Sounds, podiums and balances add up over the cases, so each is compared with its value
        // from before this match ended.
        const size_t sounds = audio()->effectPlays(StaticFunc::effectPath(c.sound));
        endAt(c.rank);
        ++played;
        // Held: the first press tears the scene down.
        tide::RefPtr<tide::MenuItem> confirm(item(CannonLayer::kResultsConfirmName));
        ASSERT_NE(confirm.get(), nullptr) << c.rank;
        EXPECT_EQ(file("quzer.txt"), coins + reward.coins);
        EXPECT_EQ(file("quzopl.txt"), diamonds + reward.diamonds);
        EXPECT_EQ(PlayerPrefs::getInt(podium), podiums + (c.podium ? 1 : 0));
        EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath(c.sound)), sounds + 1);
        EXPECT_EQ(PlayStats::current().matchRank, c.rank);
        // The player gained coins: no wheel, the confirm leaves, once.
        confirm->activate();
        // The second press comes after the first has already begun to leave, and must neither pay
        // again nor fail.
        confirm->activate();
        driver.step(2);
        EXPECT_EQ(deepshot::test::runningLayer<GameScene>(director()), nullptr) << c.rank;
        EXPECT_EQ(file("quzer.txt"), coins + reward.coins);
    }
    EXPECT_EQ(PlayStats::current().matches, played);
}

TEST_F(MatchSceneTest, AHeavyLossIsOfferedTheWheelWhichPaysOnce) {
    start();
    const int coins = file("quzer.txt");
    setFile("quzer.txt", coins - 20000);  // lost in the match
    // Rank 151 earns nothing, so no reward reduces the loss of 20000.
    endAt(151);
    tide::RefPtr<tide::MenuItem> confirm(item(CannonLayer::kResultsConfirmName));
    ASSERT_NE(confirm.get(), nullptr);
    confirm->activate();
    confirm->activate();
    driver.step(2);
    EXPECT_NE(scene->getChildByTag(CannonLayer::kWheelOfferTag), nullptr);
    EXPECT_EQ(scene->getCannonLayer()->getMatchLoss(), 20000);
    tide::RefPtr<tide::MenuItem> wheel(item(CannonLayer::kWheelConfirmName));
    ASSERT_NE(wheel.get(), nullptr);
    wheel->activate();
    // Only one of the two presses may pay. The shares run from 10 to 50 percent, so one prize for
    // a loss of 20000 lies between 2000 and 10000.
    wheel->activate();
    const int prize = file("quzer.txt") - (coins - 20000);
    EXPECT_GE(prize, 2000);
    EXPECT_LE(prize, 10000);
    EXPECT_EQ(PlayStats::current().matchCoins, prize);
    // After the wheel has paid, the match is left without another press, within these 125 frames.
    driver.step(60 * 2 + 5);
    EXPECT_EQ(deepshot::test::runningLayer<GameScene>(director()), nullptr);
    EXPECT_EQ(file("quzer.txt"), coins - 20000 + prize);
}

// The wheel is offered from a loss of exactly 10000 on; a smaller loss, or a gain, leaves.
TEST_F(MatchSceneTest, LosingLessThanTenThousandSkipsTheWheel) {
    for (int loss : {9999, -5000, 10000, 10001}) {
        SCOPED_TRACE(loss);
        start();
        // Each pass starts a new match, and the loss is reckoned from the balance at that start,
        // so changes left by earlier passes don't count. A loss of -5000 adds coins and stands for
        // a gain.
        setFile("quzer.txt", file("quzer.txt") - loss);
        endAt(151);
        EXPECT_EQ(scene->getCannonLayer()->getMatchLoss(), loss);
        tide::RefPtr<tide::MenuItem> confirm(item(CannonLayer::kResultsConfirmName));
        ASSERT_NE(confirm.get(), nullptr);
        confirm->activate();
        driver.step(2);
        const bool wheel = loss >= 10000;
        // The scene must be gone exactly when no wheel is due: at 9999 and -5000 it has been left,
        // at 10000 and 10001 it is still running.
        EXPECT_EQ(deepshot::test::runningLayer<GameScene>(director()) == nullptr, !wheel);
        if (wheel) EXPECT_NE(item(CannonLayer::kWheelConfirmName), nullptr);
    }
}

}  // namespace
