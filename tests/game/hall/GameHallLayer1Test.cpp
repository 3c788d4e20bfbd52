/*
 * Plays the hall's room list with simulated drags, taps and direct calls, and checks which room
 * settles in the centre and what a tap on it leads to. Apart from the table test of the snap rule,
 * the tests go through openList, which saves the progress first, then builds the hall and brings
 * up the list page. The list scrolls by moving its container, so the centred room can be read from
 * getCurrentRoom and from the container's x. Entering a room replaces the running scene, which the
 * tests look for after one more frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "HallFixture.h"
#include "app/GameEvents.h"
#include "app/LoadRes1.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/Sprite.h"

using tide::Vec2;

namespace {

// With room n centred the container stands at (1 - n) * kPitch: 0 for room 1, -2 pitches for room
// 3, -11 pitches for room 12.
constexpr float kPitch = GameHallLayer1::kPitch;

class RoomListTest : public HallTest {
  protected:
    RoomListTest() {
        deepshot::test::addBlankFrame("hall_room_style_1.png", 300, 334);
        for (int room = 1; room <= 12; ++room)
            deepshot::test::addBlankFrame("hall_title_" + std::to_string(room) + ".png", 240, 56);
    }
    // The saved values must be in place before openHall, because the list opens on the highest
    // unlocked room. The wait lets the page finish sliding in, so that touches land on a list at
    // rest. It also sets hall, which the helpers below dereference without a check.
    GameHallLayer1* openList(int unlocked, int cannon = 200) {
        PlayerPrefs::setInt("unlockRoomNum", unlocked);
        StaticFunc::getInstance()->setFileData("gameMaxPao.txt", cannon);
        hall = openHall();
        GameEvents::dispatchNumber(GameEvents::HALLSCENE, 2);
        wait(0.5f);
        return hall->getRoomList();
    }
    float containerX() const { return hall->getRoomList()->getContainer()->getPositionX(); }
    Vec2 centre() const { return hall->getRoomList()->listCentre(); }
    bool inRoom() const { return deepshot::test::runningLayer<LoadRes1>(director()) != nullptr; }
    // Null when nothing carries the tag or when the tagged node is no Gongxi, so a test can use it
    // to show that the notice has gone.
    Gongxi* roomPopup() const {
        return dynamic_cast<Gongxi*>(
            director()->getRunningScene()->getChildren().front()->getChildByTag(
                GameHallLayer1::kPopupTag));
    }
    HallBase* hall = nullptr;
};

TEST_F(RoomListTest, OpensOnTheHighestUnlockedRoomHighlighted) {
    GameHallLayer1* list = openList(3);
    EXPECT_EQ(list->getCurrentRoom(), 3);
    EXPECT_FLOAT_EQ(containerX(), -2 * kPitch);
    EXPECT_TRUE(list->isSnapped());
    // isUnlocked and roomItem count from 0 while getCurrentRoom counts from 1: index 2 is room 3,
    // the last unlocked one.
    EXPECT_TRUE(list->isUnlocked(2));
    EXPECT_FALSE(list->isUnlocked(3));
    const tide::Color3B lit = list->roomItem(2)->getChildByTag(1)->getColor();
    const tide::Color3B dim = list->roomItem(3)->getChildByTag(1)->getColor();
    EXPECT_EQ(lit.r, 250);
    EXPECT_EQ(dim.r, 150);
    EXPECT_FLOAT_EQ(list->roomItem(2)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(list->roomItem(3)->getScale(), 0.75f);
}

TEST_F(RoomListTest, DragsSnapToTheNearestRoomPastAQuarter) {
    struct Case {
        float dx;
        int room;
    };
    // Starting on room 3: a quarter of an item decides.
    const Case cases[] = {{0.3f, 2}, {0.2f, 3}, {-0.3f, 4}, {-0.2f, 3}, {-1.2f, 4}, {3, 1}};
    for (const Case& c : cases) {
        GameHallLayer1* list = openList(5);
        ASSERT_EQ(list->getCurrentRoom(), 5);
        // displayRoom also takes an index from 0, so 2 brings up room 3; canMove and the wait let
        // the list settle there before the drag.
        list->displayRoom(2);
        list->canMove();
        wait(0.3f);
        ASSERT_EQ(list->getCurrentRoom(), 3);
        drag(centre(), centre() + Vec2(c.dx * kPitch, 0));
        // The container starts at -2 pitches and moves with the finger, held between -11 pitches
        // and 0. A drag of -1.2 ends at -3.2, only 0.2 past room 4, and stays there; a drag of 3
        // would reach +1 and is held at 0, room 1.
        const float released = std::max(-11 * kPitch, std::min(0.0f, (c.dx - 2) * kPitch));
        EXPECT_FLOAT_EQ(containerX(), released) << "the list follows the finger";
        EXPECT_FALSE(list->isSnapped()) << "a drag dims the list";
        wait(0.4f);
        EXPECT_EQ(list->getCurrentRoom(), c.room) << c.dx;
        EXPECT_TRUE(list->isSnapped());
        EXPECT_FLOAT_EQ(containerX(), (1 - c.room) * kPitch) << c.dx;
        // The saved distance is where the finger let go, not where the list snapped to; it is
        // stored as an int, hence the tolerance of 1.
        EXPECT_NEAR(PlayerPrefs::getInt("hallDistance"), released, 1.0f);
        EXPECT_FALSE(inRoom());
    }
}

TEST_F(RoomListTest, DragOutsideTheListBandDoesNotScroll) {
    GameHallLayer1* list = openList(3);
    const Vec2 above = centre() + Vec2(0, GameHallLayer1::kItemHeight / 2 + 5);
    drag(above, above + Vec2(-200, 0));
    wait(0.3f);
    EXPECT_EQ(list->getCurrentRoom(), 3);
    EXPECT_FLOAT_EQ(containerX(), -2 * kPitch);
}

TEST_F(RoomListTest, StepsStopAtTheEnds) {
    GameHallLayer1* list = openList(12);
    EXPECT_EQ(list->getCurrentRoom(), 12);
    list->moveToLeft();
    wait(0.5f);
    EXPECT_EQ(list->getCurrentRoom(), 12);
    EXPECT_FLOAT_EQ(containerX(), -11 * kPitch);

    // A tap on the left neighbour steps back one room.
    driver.tap(centre() - Vec2(kPitch, 0));
    wait(0.5f);
    EXPECT_EQ(list->getCurrentRoom(), 11);

    list->displayRoom(0);
    list->canMove();
    wait(0.3f);
    ASSERT_EQ(list->getCurrentRoom(), 1);
    list->moveToRight();
    wait(0.5f);
    EXPECT_EQ(list->getCurrentRoom(), 1);
    EXPECT_FLOAT_EQ(containerX(), 0);
}

TEST_F(RoomListTest, LockedRoomSaysSoAndStays) {
    GameHallLayer1* list = openList(1);
    EXPECT_EQ(list->getCurrentRoom(), 1);
    driver.tap(centre() + Vec2(kPitch, 0));  // the right neighbour: step to room 2
    wait(0.5f);
    ASSERT_EQ(list->getCurrentRoom(), 2);
    driver.tap(centre());
    Gongxi* popup = roomPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), 2);
    EXPECT_FALSE(inRoom());
    wait(3.5f);
    EXPECT_EQ(roomPopup(), nullptr) << "the notice closes by itself";

    // Called directly with index 5, the locked room 6: RoomType changes even though entry is
    // refused.
    list->enterFishManage(5);
    EXPECT_EQ(HallBase::RoomType, 5) << "the chosen room is kept";
    ASSERT_NE(roomPopup(), nullptr);
    driver.step();
    EXPECT_FALSE(inRoom());
}

TEST_F(RoomListTest, CannonBelowTheFloorOffersMultiplierUnlocking) {
    // Room 3 needs cannon 20.
    GameHallLayer1* list = openList(3, 19);
    driver.tap(centre());
    Gongxi* popup = roomPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getKind(), 3);
    EXPECT_EQ(HallBase::sceneLowPao, 20);
    EXPECT_EQ(HallBase::sceneHighPao, 35);
    wait(0.4f);
    // The confirm button sits on the panel, centred, a quarter of its height up.
    const tide::Size s = size();
    // The panel is 400 high: its bottom edge lies 200 below the middle, and a quarter of its
    // height is 100.
    driver.tap(Vec2(s.width / 2, s.height / 2 - 200 + 100));
    EXPECT_EQ(roomPopup(), nullptr);
    EXPECT_EQ(HallPanels::lastRequest().panel, "UnLockLayer");
    EXPECT_EQ(HallPanels::lastRequest().mode, 1);
    EXPECT_FALSE(inRoom());
    EXPECT_EQ(list->getCurrentRoom(), 3);
}

TEST_F(RoomListTest, TapOnTheCentreRoomEntersIt) {
    openList(3, 20);
    driver.tap(centre());
    // The hall must stop listening for page changes at the tap itself, before the next frame
    // brings in the loading scene.
    EXPECT_FALSE(director()->getEventDispatcher()->hasEventListener(GameEvents::HALLSCENE));
    driver.step();
    EXPECT_TRUE(inRoom());
    EXPECT_EQ(HallBase::RoomType, 2);
    EXPECT_EQ(GameScene::cGameType, 0);
    EXPECT_EQ(HallBase::sceneLowPao, 20);
}

// The system cancels a touch when the window loses focus: the list lets go and snaps, and the
// room under the finger is not entered.
TEST_F(RoomListTest, ACancelledTouchEntersNothing) {
    GameHallLayer1* list = openList(3, 20);
    driver.touchBegan(centre());
    driver.step();
    driver.touchCancelled(centre());
    wait(0.5f);
    EXPECT_FALSE(inRoom());
    EXPECT_TRUE(list->isSnapped());
    driver.tap(centre());  // the list still answers the next touch
    driver.step();
    EXPECT_TRUE(inRoom());
}

TEST_F(RoomListTest, QuickEntryTakesTheHighestRoomWhateverTheCannon) {
    // Starts from another game type to show that quick entry sets it back to 0.
    GameScene::cGameType = 2;
    openList(4, 1);
    hall->startGame();
    driver.step();
    EXPECT_TRUE(inRoom());
    EXPECT_EQ(HallBase::RoomType, 3);
    EXPECT_EQ(HallBase::sceneLowPao, 30);
    EXPECT_EQ(HallBase::sceneHighPao, 45);
    EXPECT_EQ(GameScene::cGameType, 0);
}

TEST_F(RoomListTest, SnapRoomTable) {
    struct Case {
        float x;
        bool direction;
        int room;
    };
    // The flag tells which neighbour the quarter is measured from. With true the list heads for
    // higher rooms, so -0.26 pitches has left room 1 far enough for room 2. With false it heads
    // back: -0.74 is 0.26 away from room 2 and falls to room 1, while -0.76 is only 0.24 away and
    // returns to room 2. Positions beyond either end give the end room.
    const Case cases[] = {
        {0, false, 1},
        {40, true, 1},
        {-0.26f * kPitch, true, 2},
        {-0.26f * kPitch, false, 1},
        {-0.74f * kPitch, false, 1},
        {-0.76f * kPitch, false, 2},
        {-11 * kPitch, true, 12},
        {-11.4f * kPitch, true, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameHallLayer1::snapRoom(c.x, c.direction), c.room) << c.x << " " << c.direction;
}

}  // namespace
