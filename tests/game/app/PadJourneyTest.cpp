#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/GameBegin.h"
#include "app/GameClock.h"
#include "data/PlayerPrefs.h"
#include "game/PlayStats.h"
#include "fish/FishArchive.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "hall/HallDuizhan.h"
#include "support/GameFixture.h"
#include "support/PackStartUp.h"
#include "tide/backend/sdl/VirtualPad.h"
#include "tide/base/Log.h"
#include "tide/scene/Scene.h"
#include "tide/ui/FocusRing.h"

using deepshot::test::runningLayer;
using Button = tide::EventController::Button;
using tide::ui::FocusRing;

namespace {

// The whole game with the generated pack and a scripted pad, and no mouse at all.
class PadJourneyTest : public GameTest {
  protected:
    PadJourneyTest() {
        FishArchive::SetExitHandler([](int) {});
        tide::setLogSink([](const std::string&) {});
        // The profile exists and today's reward is collected, so no pop-up covers the hall.
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
    }
    ~PadJourneyTest() override {
        FishArchive::SetExitHandler(nullptr);
        tide::setLogSink(nullptr);
    }

    FocusRing* ring() {
        std::vector<FocusRing*> rings;
        deepshot::test::collect(director()->getRunningScene(), &rings);
        return rings.empty() ? nullptr : rings.front();
    }
    // What the ring holds: the node's name, or its tag where it has none.
    std::string focused() {
        FocusRing* r = ring();
        tide::Node* node = r ? r->getFocused() : nullptr;
        if (!node) return "";
        return node->getName().empty() ? "#" + std::to_string(node->getTag()) : node->getName();
    }
    void tap(Button b) {
        pad.press(b);
        driver.step();
        pad.release(b);
        driver.step();
    }
    template <typename T>
    bool reaches(int frames) {
        return driver.stepUntil([this] { return runningLayer<T>(director()) != nullptr; }, frames);
    }

    tide::VirtualPad pad;
};

}  // namespace

TEST_F(PadJourneyTest, StartScreenHallAndARoomWithAPadAlone) {
    ASSERT_NE(deepshot::test::startUpWithPack(driver), nullptr);
    driver.step(30);
    tap(Button::DPAD_DOWN);  // the first move takes the button nearest the middle
    EXPECT_EQ(focused(), "start");
    tap(Button::A);
    ASSERT_TRUE(reaches<HallBase>(60));
    driver.step(90);

    // The first visit asks for a profile: the dice name the player, confirm keeps it.
    tap(Button::DPAD_DOWN);
    tap(Button::DPAD_UP);
    EXPECT_EQ(focused(), "dice");
    tap(Button::A);
    tap(Button::DPAD_DOWN);
    tap(Button::DPAD_DOWN);
    EXPECT_EQ(focused(), "confirm");
    tap(Button::A);
    driver.step(60);
    EXPECT_FALSE(PlayerPrefs::getString("player_name").empty());

    // Then the day's login reward: claimed, and its congratulation closed with B.
    tap(Button::DPAD_DOWN);
    EXPECT_EQ(focused(), "claim");
    tap(Button::A);
    driver.step(30);
    tap(Button::B);
    driver.step(30);

    // The carousel's front card is single play; its page lists the rooms, the first in front.
    tap(Button::DPAD_DOWN);
    EXPECT_EQ(focused(), "#1");
    tap(Button::A);
    driver.step(60);
    HallBase* hall = runningLayer<HallBase>(director());
    ASSERT_NE(hall, nullptr);
    tap(Button::DPAD_DOWN);
    EXPECT_EQ(focused(), "#1") << "room 1";
    tap(Button::A);
    ASSERT_TRUE(reaches<GameScene>(60 * 20));
    driver.step(60);

    // In the room the pad plays: A fires, B asks to leave, the focus takes the confirm button.
    const int64_t shots = PlayStats::current().shots;
    tap(Button::A);
    driver.step(10);
    EXPECT_EQ(PlayStats::current().shots, shots + 1);
    tap(Button::B);
    driver.step(30);
    tap(Button::DPAD_DOWN);
    EXPECT_EQ(focused(), GameScene::kConfirmName);
    tap(Button::A);
    EXPECT_TRUE(reaches<HallBase>(60 * 20)) << "back in the hall";
}

TEST_F(PadJourneyTest, TheCarouselTurnsToTheDuelsAndTheirPageAnswersThePad) {
    ASSERT_NE(deepshot::test::startUpWithPack(driver), nullptr);
    PlayerPrefs::setInt("firstdjuese", 1);
    PlayerPrefs::setInt("LoginDays", 1);
    PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
    director()->replaceScene(HallBase::createScene(1));
    ASSERT_TRUE(reaches<HallBase>(10));
    driver.step(90);
    const auto duelPageShown = [this] {
        HallBase* hall = runningLayer<HallBase>(director());
        return hall && hall->getDuelPage() && hall->getDuelPage()->isVisible();
    };
    const auto step = [this](Button b) {
        tap(b);
        driver.step(40);
        return focused();
    };
    EXPECT_EQ(step(Button::DPAD_DOWN), "#1") << "the single-play card in front";
    EXPECT_EQ(step(Button::DPAD_RIGHT), "#3") << "the duel card on the right";
    step(Button::A);  // a side card turns to the front, as a tap on it does
    EXPECT_EQ(focused(), "#3");
    EXPECT_FALSE(duelPageShown());
    step(Button::A);
    EXPECT_TRUE(duelPageShown()) << "the front card opens its page";
    EXPECT_EQ(step(Button::DPAD_DOWN), "duelRoom2") << "the page's own cards take the focus";
}
