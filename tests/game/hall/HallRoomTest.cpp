/*
 * Drives the hall's three-card carousel with simulated touches and checks which card comes to the
 * front, which page it opens and what index is remembered. Tests call openCarousel first, since it
 * fills the hall pointer used later. They then touch, let game time pass for the movement, and
 * read the index, page or ready flag.
 */
#include <gtest/gtest.h>

#include "HallFixture.h"
#include "app/GameEvents.h"
#include "data/StaticFunc.h"
#include "hall/HallRoomNode.h"
#include "tide/services/RecordingAudioBackend.h"

using tide::Vec2;

namespace {

class CarouselTest : public HallTest {
  protected:
    HallRoom* openCarousel() {
        hall = openHall();
        wait(0.5f);
        return hall->getHallRoom();
    }
    // No move event or frame comes between the two touches, so only the distance from start to end
    // can decide the turn.
    void swipe(float dx) {
        const Vec2 from(400, 300);
        driver.touchBegan(from);
        driver.touchEnded(from + Vec2(dx, 0));
    }
    HallBase* hall = nullptr;
};

TEST_F(CarouselTest, SwipesTurnPastEightPoints) {
    HallRoom* room = openCarousel();
    ASSERT_EQ(room->getCurrentIndex(), 0);
    struct Case {
        float dx;
        int index;
    };
    // The index carries over from row to row: a swipe right adds one and a swipe left takes one
    // away, wrapping over three cards. From 0, -30 gives 2 and 30 then gives 0.
    const Case cases[] = {{9, 1}, {8, 1}, {-8, 1}, {-9, 0}, {-30, 2}, {30, 0}, {200, 1}};
    for (const Case& c : cases) {
        swipe(c.dx);
        EXPECT_EQ(room->getCurrentIndex(), c.index) << c.dx;
        wait(0.5f);
        EXPECT_FALSE(HallBase::isMoveing);
    }
    EXPECT_EQ(PlayerPrefs::getInt("hall_room_index"), 1);
    EXPECT_EQ(audio()->effectPlays(StaticFunc::effectPath("hall_room_9")), 2u);
}

TEST_F(CarouselTest, SwipeWhileCardsMoveIsIgnored) {
    HallRoom* room = openCarousel();
    swipe(20);
    driver.step(5);
    EXPECT_TRUE(HallBase::isMoveing);
    // If accepted, this swipe would take the index from 1 to 2.
    swipe(20);
    EXPECT_EQ(room->getCurrentIndex(), 1);
    wait(0.5f);
    EXPECT_TRUE(room->card(1)->isAlive()) << "the front card comes alive";
    EXPECT_FALSE(room->card(0)->isAlive());
    EXPECT_EQ(room->card(1)->getLocalZOrder(), 5);
    EXPECT_EQ(room->card(0)->getLocalZOrder(), 4);
}

TEST_F(CarouselTest, TapsOnTheSideCardsTurnAndOnTheFrontCardEnter) {
    HallRoom* room = openCarousel();
    const tide::Size s = size();
    // A tap on the right card turns like a leftward swipe, 0 to 2; the left card turns the other
    // way, 2 to 0.
    driver.tap(Vec2(0.825f * s.width, 0.3f * s.height));  // the card on the right
    EXPECT_EQ(room->getCurrentIndex(), 2);
    wait(0.5f);
    driver.tap(Vec2(0.175f * s.width, 0.3f * s.height));  // the card on the left
    EXPECT_EQ(room->getCurrentIndex(), 0);
    wait(0.5f);
    driver.tap(Vec2(330, 300));  // between the cards
    EXPECT_EQ(room->getCurrentIndex(), 0);

    // Index 0 leads to the single rooms, 1 to the matches, 2 to the duels.
    const struct {
        int index;
        int page;
    } entries[] = {{0, 2}, {1, 3}, {2, 4}};
    for (const auto& e : entries) {
        // From the second pass on, the room is still hidden by the entry before, so the hall scene
        // is called back before the next tap.
        GameEvents::dispatchNumber(GameEvents::HALLSCENE, 1);
        wait(0.5f);
        room->displayRoom(e.index);
        wait(0.5f);
        driver.tap(Vec2(s.width / 2, s.height / 4 + 300));  // high on the front card
        driver.step();
        EXPECT_EQ(hall->getCurrentPage(), e.page) << e.index;
        EXPECT_FALSE(room->isReady());
        wait(0.5f);
        EXPECT_FALSE(room->isVisible());
        EXPECT_TRUE(room->isReady());
    }
}

// Focus lost while a finger is on the front card cancels the touch: no mode is entered.
TEST_F(CarouselTest, ACancelledTouchOnTheFrontCardEntersNothing) {
    HallRoom* room = openCarousel();
    const Vec2 front(size().width / 2, size().height / 4 + 300);
    driver.touchBegan(front);
    driver.step();
    driver.touchCancelled(front);
    wait(0.6f);
    EXPECT_EQ(hall->getCurrentPage(), 1);
    EXPECT_TRUE(room->isVisible());
    EXPECT_TRUE(room->isReady());
}

TEST_F(CarouselTest, StartButtonEntersTheFrontModeAndTheRememberedCardIsClamped) {
    PlayerPrefs::setInt("hall_room_index", 7);
    HallRoom* room = openCarousel();
    EXPECT_EQ(room->getCurrentIndex(), 2);
    hall->startGame();
    driver.step();
    EXPECT_EQ(hall->getCurrentPage(), 4);
    // Index 0 would lead to page 2, so staying on page 4 shows that this call had no effect.
    room->enterRoom(0);  // a second entry while the first runs does nothing
    wait(0.5f);
    EXPECT_EQ(hall->getCurrentPage(), 4);

    PlayerPrefs::setInt("hall_room_index", -3);
    EXPECT_EQ(HallRoom::returnRoomId(), 0);
}

}  // namespace
