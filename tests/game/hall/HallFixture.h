/*
 * Shared base for the hall tests: it prepares the player, the messages and the pictures, then lets
 * a test open the hall and drive it frame by frame. Everything the hall looks up must be in place
 * before openHall. A derived fixture's constructor runs after this one, so it can read
 * gameinfo.plist back, add entries and write it again.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/GameClock.h"
#include "data/PlayerPrefs.h"
#include "hall/GameHallLayer1.h"
#include "hall/HallBase.h"
#include "hall/HallPanels.h"
#include "hall/HallRoom.h"
#include "shop/Gongxi.h"
#include "support/GameFixture.h"
#include "tide/base/Value.h"
#include "tide/resources/Plist.h"
#include "tide/scene/Scene.h"

// A hall on a fresh player who has a profile and collected today's reward, with a small message
// table: rooms 1..12 need cannons 0, 10, 20, ... and the pop-ups have their pictures.
class HallTest : public GameTest {
  protected:
    HallTest() {
        PlayerPrefs::setInt("firstdjuese", 1);
        PlayerPrefs::setInt("LoginDays", 1);
        PlayerPrefs::setInt("prevTime", GameClock::nextMidnightUtc8(GameClock::now()));
        PlayerPrefs::setInt("unlockRoomNum", 1);
        // The last request is static and outlives a test, so an old one could otherwise satisfy a
        // later check.
        HallPanels::forgetLastRequest();
        tide::ValueMap messages;
        messages["roomGao"] = tide::Value("Room locked.");
        messages["paotaidi"] = tide::Value("Cannon too weak.");
        messages["hall_coming_soon"] = tide::Value("Coming soon!");
        messages["denglu_success"] = tide::Value("You got %d coins and %d diamonds");
        for (int room = 1; room <= 12; ++room) {
            // Room 3, for example, gets a low value of 20 and a high value of 35.
            messages["boss_low_odd_" + std::to_string(room)] = tide::Value((room - 1) * 10);
            messages["boss_high_" + std::to_string(room)] = tide::Value(room * 10 + 5);
        }
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        for (const char* frame :
             {"common_queren.png", "common_queren_d.png", "hall_exit.png", "hall_exit_d.png"})
            deepshot::test::addBlankFrame(frame, 120, 50);
        deepshot::test::addBlankFrame("common_bg_style_3.png", 600, 400);
        deepshot::test::addBlankFrame("menu_item_0.png", 72, 72);
        deepshot::test::addBlankFrame("hall_start.png", 200, 80);
        deepshot::test::addBlankFrame("hall_start1.png", 200, 80);
    }

    // The step lets the director switch scenes before the layer is looked up. The result is null
    // when no HallBase is running.
    HallBase* openHall() {
        director()->runWithScene(HallBase::createScene(1));
        driver.step();
        return deepshot::test::runningLayer<HallBase>(director());
    }
    // Counts 60 frames a second and adds one, so wait(0.5f) steps 31 frames and a half-second
    // animation has ended.
    void wait(float seconds) { driver.step(static_cast<int>(seconds * 60) + 1); }
    tide::Size size() const { return director()->getVisibleSize(); }

    // The pop-ups on the hall.
    std::vector<Gongxi*> popups() const {
        std::vector<Gongxi*> found;
        deepshot::test::collect(director()->getRunningScene(), &found);
        return found;
    }
    // A finger that goes down at `from` and moves in small steps to `to`, one frame a step.
    void drag(const tide::Vec2& from, const tide::Vec2& to, int steps = 8) {
        driver.touchBegan(from);
        driver.step();
        for (int i = 1; i <= steps; ++i) {
            // Each point is computed from `from`, so rounding does not add up. The cast avoids
            // integer division, which would give 0 until the last step.
            driver.touchMoved(from + (to - from) * (static_cast<float>(i) / steps));
            driver.step();
        }
        driver.touchEnded(to);
    }
};
