/*
 * Runs the game's scenes frame by frame and checks which layer is up after a tap, a key press or a
 * posted event. A test opens its first scene with start, acts on it, then waits with reaches for a
 * change counted in frames, or with reachesAfterLoads for one that hangs on background loading.
 * The scenes share static state (game mode, room type, music index) as well as the value files and
 * preferences, so whatever a scene depends on is set before it opens.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "account/GameBegin.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "app/LoadRes2.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishLayer.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "game/MatchPlayer1.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "shop/Gongxi.h"
#include "support/GameFixture.h"
#include "support/StepUntil.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/Scene.h"
#include "weapons/Weapon.h"

using deepshot::test::runningLayer;

namespace {

// Shared setup for the scene tests. T in the helpers below names the expected layer: runningLayer
// gives null while the running scene holds a layer of another type, which is how one scene is told
// from another.
class SceneFlowTest : public GameTest {
  protected:
    SceneFlowTest() {
        // Blank frames give the sprites that use these names a real size without any art, and a
        // tap needs a size to hit.
        deepshot::test::addBlankFrame("hall_start.png", 200, 80);
        deepshot::test::addBlankFrame("hall_start_d.png", 200, 80);
        // The profile exists and today's reward is collected, so no pop-up covers the hall.
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        // prevTime gets the coming midnight at UTC+8, not the present moment, so the day that
        // LoginDays counts is still running when the hall opens.
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
        // The lobbies' background loads end at once (these tests have no pack to load): their
        // wall-clock time must not decide how many frames a lobby waits.
        MatchPlayer::loadSource = [](const std::string&, MatchPlayer::LoadDone done) {
            done(nullptr);
        };
    }
    // loadSource is static and would outlive the test, so it is set back to null here for whatever
    // runs next.
    ~SceneFlowTest() override { MatchPlayer::loadSource = nullptr; }
    template <typename T>
    void start(tide::Scene* scene) {
        // One frame is run before the check, so that the director has taken the scene up. A failed
        // ASSERT returns from this helper only; the test body that called it goes on.
        director()->runWithScene(scene);
        driver.step();
        ASSERT_NE(runningLayer<T>(director()), nullptr);
    }
    template <typename T>
    bool reaches(int maxFrames) {
        // The limit counts frames, so it suits changes driven by frame time and not those that
        // wait for another thread.
        return driver.stepUntil([this] { return runningLayer<T>(director()) != nullptr; },
                                maxFrames);
    }
    // A lobby enters the room once its background loads have finished: on a busy machine that
    // takes real time, however many frames run meanwhile.
    template <typename T>
    bool reachesAfterLoads() {
        // Bounded by 60 seconds of real time instead of a number of frames. The result is then
        // read by looking at the running layer once more, so a timeout simply gives false.
        stepUntil(
            driver, [this] { return runningLayer<T>(director()) != nullptr; },
            std::chrono::seconds(60), std::chrono::milliseconds(1));
        return runningLayer<T>(director()) != nullptr;
    }
};

TEST_F(SceneFlowTest, StartButtonLeadsToTheHallAndClearsListeners) {
    start<GameBegin>(GameBegin::createScene());
    // Checked before the tap so that its absence afterwards shows the listener was removed, not
    // that it had never been added.
    EXPECT_TRUE(director()->getEventDispatcher()->hasEventListener(GameEvents::DENGLUSUC));
    const tide::Size size = director()->getVisibleSize();
    // The y axis points up, so 0.15 of the height is near the bottom edge, where the start button
    // is.
    driver.tap(tide::Vec2(size.width / 2, size.height * 0.15f));
    ASSERT_TRUE(reaches<HallBase>(3));
    EXPECT_EQ(director()->getRunningScene()->getName(), "HallScene");
    EXPECT_FALSE(director()->getEventDispatcher()->hasEventListener(GameEvents::DENGLUSUC));
}

TEST_F(SceneFlowTest, HostLoginGoesToTheHallAfterATenthOfASecond) {
    start<GameBegin>(GameBegin::createScene());
    GameEvents::dispatch(GameEvents::DENGLUSUC);
    // The waits below take 31 frames for half a second, about 60 frames a second. Four frames are
    // then some 0.07 s, short of the tenth of a second, and the ten allowed next carry the total
    // well past it.
    driver.step(4);
    EXPECT_NE(runningLayer<GameBegin>(director()), nullptr);
    EXPECT_TRUE(reaches<HallBase>(10));
}

TEST_F(SceneFlowTest, BackKeyOnTheStartScreenEndsTheApplication) {
    start<GameBegin>(GameBegin::createScene());
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(director()->isEnding());
}

TEST_F(SceneFlowTest, HallBackKeyReturnsToTheStartScreen) {
    start<HallBase>(HallBase::createScene(1));
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(reaches<GameBegin>(3));
    // A listener left behind would still be called for coin events after its hall had gone.
    EXPECT_FALSE(director()->getEventDispatcher()->hasEventListener(GameEvents::HALLFRESHCOIN));
}

TEST_F(SceneFlowTest, HallPageEventIsClamped) {
    start<HallBase>(HallBase::createScene(1));
    HallBase* hall = runningLayer<HallBase>(director());
    struct Case {
        long long sent;
        int page;
    };
    // Values below 1 give page 1 and values above 4 give page 4. From the second row on, the
    // expected page differs from the one before (4, 3, 1, 2, 4), so an event that was ignored
    // would show up.
    const Case cases[] = {{0, 1}, {9, 4}, {3, 3}, {-5, 1}, {2, 2}, {4, 4}};
    for (const Case& c : cases) {
        GameEvents::dispatchNumber(GameEvents::HALLSCENE, c.sent);
        EXPECT_EQ(hall->getCurrentPage(), c.page) << c.sent;
    }
}

TEST_F(SceneFlowTest, HallAppliesWalletDeltasToTheValueFiles) {
    StaticFunc::getInstance()->setFileData("quzer.txt", 300);
    StaticFunc::getInstance()->setFileData("quzopl.txt", 20);
    start<HallBase>(HallBase::createScene(1));
    // The events carry changes, not totals: 300 - 500 = -200 and 20 + 15 = 35. The negative result
    // also pins down that the wallet is not held at zero.
    GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, -500);
    GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, 15);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), -200);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzopl.txt"), 35);
}

// Walks the whole loop: hall, LoadRes1, play scene, LoadRes2, hall. The timer lives in a static of
// FishLayer during play and has to be in the preferences by the time the hall is back.
TEST_F(SceneFlowTest, SingleRoomRoundTripCarriesTheFishTideTimer) {
    start<HallBase>(HallBase::createScene(1));
    runningLayer<HallBase>(director())->enterSingleRoom(3);
    EXPECT_EQ(GameScene::cGameType, 0);
    EXPECT_EQ(HallBase::RoomType, 3);
    ASSERT_TRUE(reaches<LoadRes1>(2));
    ASSERT_TRUE(reachesAfterLoads<GameScene>());
    driver.step(31);  // play starts half a second after the scene
    EXPECT_EQ(StaticFunc::musicIndex, 3) << "the play scene starts the rotation at index 2";

    // 77 is an arbitrary mark, easy to recognise when it is read back from time_fish_block at the
    // end.
    FishLayer::m_fUpdateFishYuZheng = 77;
    runningLayer<GameScene>(director())->queding();
    ASSERT_TRUE(reaches<LoadRes2>(2));
    ASSERT_TRUE(reachesAfterLoads<HallBase>());
    EXPECT_EQ(PlayerPrefs::getInt("time_fish_block"), 77);
}

TEST_F(SceneFlowTest, LeavingAMatchKeepsTheFishTideTimer) {
    // Two different marks, 12 stored and 77 on the running timer, tell the outcomes apart: a match
    // that saved its timer on leaving would turn the 12 into 77.
    PlayerPrefs::setInt("time_fish_block", 12);
    StaticFunc::getInstance()->setFileData("quzer.txt", 50000);
    StaticFunc::getInstance()->setFileData("gamePlayerlv.txt", 20);
    start<HallBase>(HallBase::createScene(1));
    runningLayer<HallBase>(director())->getMatchPage()->enterRoom(1);
    EXPECT_EQ(HallBase::RoomType, 91);
    EXPECT_EQ(HallBase::bs_moshi, 2);
    ASSERT_TRUE(reaches<MatchPlayer>(2));
    ASSERT_TRUE(reachesAfterLoads<GameScene>());
    FishLayer::m_fUpdateFishYuZheng = 77;
    runningLayer<GameScene>(director())->queding();
    ASSERT_TRUE(reachesAfterLoads<HallBase>());
    EXPECT_EQ(PlayerPrefs::getInt("time_fish_block"), 12);
}

TEST_F(SceneFlowTest, DuelLobbyLeadsToThePlayScene) {
    StaticFunc::getInstance()->setFileData("quzer.txt", 250000);
    start<HallBase>(HallBase::createScene(1));
    // speedEnterRoom is given no room number. With the 250000 coins set above it has to settle on
    // mode 2 and room type 62 by itself.
    runningLayer<HallBase>(director())->getDuelPage()->speedEnterRoom();
    EXPECT_EQ(GameScene::cGameType, 2);
    EXPECT_EQ(HallBase::RoomType, 62);
    EXPECT_EQ(HallBase::player_pos, 0);
    ASSERT_TRUE(reaches<MatchPlayer1>(2));
    EXPECT_TRUE(reachesAfterLoads<GameScene>());
}

TEST_F(SceneFlowTest, SuspendedMatchEndsOnTheNextFrame) {
    // The mode is static and is set before the scene is created, so the scene is a match from its
    // first frame.
    GameScene::cGameType = 1;
    start<GameScene>(GameScene::createScene());
    driver.step(31);  // play starts half a second after the scene
    // The same flag that the background hook raises. The scene must use it up within one frame,
    // lowering it and putting a notice of kind 7 under the leave box's tag.
    GameScene::isduankai = true;
    driver.step();
    EXPECT_FALSE(GameScene::isduankai);
    GameScene* scene = runningLayer<GameScene>(director());
    auto* notice = dynamic_cast<Gongxi*>(scene->getChildByTag(GameScene::kLeaveBoxTag));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getKind(), 7);
}

TEST_F(SceneFlowTest, PlaySceneBackKeyAsksBeforeLeaving) {
    deepshot::test::addBlankFrame("common_bg_style_3.png", 600, 400);
    deepshot::test::addBlankFrame("common_queren.png", 120, 50);
    deepshot::test::addBlankFrame("common_queren_d.png", 120, 50);
    start<GameScene>(GameScene::createScene());
    driver.step(31);  // the back key listens once play has started
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_TRUE(HallBase::exitIsCun);
    auto* box = dynamic_cast<Gongxi*>(
        runningLayer<GameScene>(director())->getChildByTag(GameScene::kLeaveBoxTag));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getKind(), 3);
    // Half a second passes before the tap, so that it meets a box that has settled in place.
    driver.step(30);
    // The confirm button sits at the middle of the panel, a quarter of its height up.
    const tide::Size size = director()->getVisibleSize();
    // The panel is 400 high and centred, so its lower edge is 200 below the middle of the screen;
    // a quarter of 400 is 100 up from there.
    driver.tap(tide::Vec2(size.width / 2, size.height / 2 - 200 + 100));
    EXPECT_TRUE(reaches<LoadRes2>(3));
}

// The back key goes to the topmost pop-up first: a notice over the room closes and nothing
// leaves or stacks a hidden box under it; the room's own leave box closes on it too.
TEST_F(SceneFlowTest, BackKeyClosesTheTopmostPopupFirst) {
    deepshot::test::addBlankFrame("common_bg_style_3.png", 600, 400);
    start<GameScene>(GameScene::createScene());
    driver.step(31);
    GameScene* scene = runningLayer<GameScene>(director());
    scene->openShop(0, 20000);
    ASSERT_NE(scene->getChildByTag(GameScene::kShopTag), nullptr);
    // A notice is open, so this press may only close it. The two child checks that follow separate
    // that from a press that also opened the leave box.
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(30);
    EXPECT_EQ(scene->getChildByTag(GameScene::kShopTag), nullptr) << "the notice closed";
    EXPECT_EQ(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr) << "and nothing else";
    EXPECT_FALSE(HallBase::exitIsCun);

    // With no pop-up left, the same key now opens the leave box, and the press after it closes
    // that box without leaving the room.
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    ASSERT_NE(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr);
    driver.step(30);
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(30);
    EXPECT_EQ(scene->getChildByTag(GameScene::kLeaveBoxTag), nullptr) << "the leave box closed";
    EXPECT_FALSE(HallBase::exitIsCun);
    EXPECT_NE(runningLayer<GameScene>(director()), nullptr) << "still in the room";
}

// A touch on the player's panel is a touch on a control, not a shot into the water.
TEST_F(SceneFlowTest, ATapOnThePlayerPanelFiresNoShot) {
    // Gives the panel its 220 by 90 size; the tap at 130 across and 50 below the top edge has to
    // land inside it.
    deepshot::test::addBlankFrame("bs_txfont.png", 220, 90);
    start<GameScene>(GameScene::createScene());
    driver.step(31);
    CannonLayer* station = runningLayer<GameScene>(director())->getCannonLayer();
    const tide::Size size = director()->getVisibleSize();
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    driver.tap(tide::Vec2(130, size.height - 50));
    driver.step(3);
    EXPECT_EQ(station->getWeapon()->bulletsInFlight(4), 0u);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), coins);
    // The counter-check: the cannon does fire at open water, so the silence after the first tap
    // was due to the panel.
    driver.tap(tide::Vec2(size.width / 2, size.height / 2));
    driver.step(3);
    EXPECT_EQ(station->getWeapon()->bulletsInFlight(4), 1u) << "the water still takes shots";
}

// The second click of a double click on START lands in the hall: it must press nothing there.
TEST_F(SceneFlowTest, ADoubleClickOnStartPressesNothingInTheHall) {
    // The menu pictures need a real size, or the second tap would find no button to press and the
    // test would prove nothing.
    for (int i = 1; i <= 8; ++i)
        deepshot::test::addBlankFrame("hall_menu_item" + std::to_string(i) + ".png", 72, 72);
    start<GameBegin>(GameBegin::createScene());
    const tide::Size size = director()->getVisibleSize();
    // From here on this local hides the fixture's start template, so the call that opens the scene
    // has to stay above it.
    const tide::Vec2 start(size.width / 2, size.height * 0.15f);
    driver.tap(start);
    ASSERT_TRUE(reaches<HallBase>(3));
    tide::Scene* hall = director()->getRunningScene();
    // The hall layer is the scene's first child, and whatever a button opens is added to that
    // layer, so its child count shows whether a press took effect.
    const size_t before = hall->getChildren().front()->getChildren().size();
    driver.tap(start);
    driver.step(30);
    EXPECT_EQ(hall->getChildren().front()->getChildren().size(), before) << "nothing opened";
    driver.step(30);
    driver.tap(start);  // a click of its own, later, presses the button there
    driver.step(30);
    // Shows that a button really lies at this point, which gives the earlier unchanged count its
    // meaning.
    EXPECT_GT(hall->getChildren().front()->getChildren().size(), before);
}

}  // namespace
