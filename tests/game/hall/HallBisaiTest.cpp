/*
 * Tests the hall's match page: the quick room choice, the entrant counts on the cards, the paging,
 * entering a room and being refused. The fixture adds its room table to gameinfo.plist; a test
 * then sets coins, level or VIP, opens the page through the hall, and reads the outcome from the
 * static fields of HallBase, PlayerPrefs, the running scene or the captured log. The message keys
 * number the rooms from 1 while enterRoom counts from 0, so enterRoom(1) uses the bs_room_2_
 * entries. Coins and level belong before enterRoom, which checks them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "HallFixture.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/MatchPlayer.h"
#include "hall/HallBisai.h"
#include "hall/HallBisaiRoom.h"
#include "tide/base/Log.h"
#include "tide/scene/Label.h"
#include "tide/scene/MenuItem.h"
#include "tide/ui/PageView.h"

namespace {

// The match rooms: level and coins needed, the coin ceiling of rooms 1 and 2, cannon ranges.
class HallBisaiTest : public HallTest {
  protected:
    // Runs after the HallTest constructor has written gameinfo.plist, so reading the file back and
    // extending it keeps the base messages. The purge follows the write, so what GameData loads
    // next includes these entries.
    HallBisaiTest() {
        tide::ValueMap messages =
            tide::readPlistFile(deepshot::test::testAssetsDir() + "gameinfo.plist");
        const int levels[4] = {1, 10, 20, 25}, floors[4] = {1000, 30000, 200000, 400000};
        const int ceilings[2] = {30000, 400000};
        // For n = 2 this writes level 10, floor 30000, ceiling 400000 and cannons 4 to 10 under
        // bs_room_2_.
        for (int n = 1; n <= 4; ++n) {
            const std::string p = "bs_room_" + std::to_string(n) + "_";
            messages[p + "dengji"] = tide::Value(levels[n - 1]);
            messages[p + "jinbi"] = tide::Value(floors[n - 1]);
            if (n <= 2) messages[p + "jinbi1"] = tide::Value(ceilings[n - 1]);
            messages[p + "zdbeilv"] = tide::Value(n * 2);
            messages[p + "zgbeilv"] = tide::Value(n * 2 + 6);
        }
        messages["gamehall_level_low"] = tide::Value("You need level %d");
        messages["gamehall_yubi_low"] = tide::Value("You need %d coins");
        messages["qiantaiduo"] = tide::Value("Too rich");
        messages["bushi_vip"] = tide::Value("VIP only");
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        GameData::purge();
        tide::setLogSink([this](const std::string& line) { logs.push_back(line); });
        // 50000 coins and level 30 satisfy room index 1, so tests that are not about refusals can
        // enter it without further setup.
        setCoins(50000);
        setLevel(30);
        Random::seed(4);
    }
    // The sink captures `this`, so it must go before the fixture does; a later log line would
    // otherwise be pushed into a destroyed vector.
    ~HallBisaiTest() override { tide::setLogSink(nullptr); }
    static void setCoins(int coins) { StaticFunc::getInstance()->setFileData("quzer.txt", coins); }
    static void setLevel(int level) {
        StaticFunc::getInstance()->setFileData("gamePlayerlv.txt", level);
    }
    // Each call replaces the running scene with a new hall, so a page pointer from an earlier call
    // must not be used afterwards.
    HallBisai* page() {
        HallBase* hall = openHall();
        return hall ? hall->getMatchPage() : nullptr;
    }
    // The scene changes some frames after enterRoom, so callers step the driver before asking.
    bool inLobby() { return deepshot::test::runningLayer<MatchPlayer>(director()) != nullptr; }
    // The text of the refusal notice on the hall, "" when there is none.
    std::string refusal() {
        // Boxes with other tags are passed over. All labels of the first match are joined, so
        // comparing for equality also shows that the box carries no further text.
        for (Gongxi* box : popups()) {
            if (box->getTag() != HallBisai::kRefusalTag) continue;
            std::vector<tide::Label*> lines;
            deepshot::test::collect(box, &lines);
            std::string text;
            for (tide::Label* line : lines) text += line->getString();
            return text;
        }
        return "";
    }
    std::vector<std::string> logs;
};

TEST_F(HallBisaiTest, QuickChoiceFollowsTheCoinsAndVip) {
    struct Case {
        int coins, vip, room;
    };
    // The rows stand on both sides of 30000 and 400000. 399999 coins exceed the 200000 floor of
    // room index 2 and still choose 1; VIP makes a difference at 400000, where it moves the choice
    // from 2 to 3.
    for (const Case& c : {Case{29999, 0, 0}, Case{30000, 0, 1}, Case{399999, 0, 1},
                          Case{399999, 1, 1}, Case{400000, 0, 2}, Case{400000, 1, 3}}) {
        setCoins(c.coins);
        PlayerPrefs::setInt("player_vip", c.vip);
        EXPECT_EQ(HallBisai::returnRoomId(), c.room) << c.coins << " vip " << c.vip;
    }
}

TEST_F(HallBisaiTest, CardsDrawMoreEntrantsForRicherRooms) {
    struct Case {
        int id;
        float r;
        int people;
    };
    // The draw is passed in as r, so the results are exact: id 1 gives 500 at r = 0 and 999 at
    // 0.999. The ids used here start at 1, unlike the room indexes.
    for (const Case& c : {Case{1, 0, 500}, Case{1, 0.999f, 999}, Case{2, 0.5f, 1000},
                          Case{3, 0.999f, 1998}, Case{4, 0.2f, 800}}) {
        EXPECT_EQ(HallBisaiRoom::drawPersonNum(c.id, c.r), c.people) << c.id;
    }
}

TEST_F(HallBisaiTest, TheArrowsTurnThePagesRoundAndNegativePagesAreIgnored) {
    HallBisai* bisai = page();
    ASSERT_NE(bisai, nullptr);
    // Going back lands on page 3, and the two steps forward then go 3, 0, 1, so the first page
    // follows the last.
    bisai->showLastRoom();
    EXPECT_EQ(bisai->getCurrentPage(), 3);
    bisai->showNextRoom();
    bisai->showNextRoom();
    EXPECT_EQ(bisai->getCurrentPage(), 1);
    bisai->displayRoom(-1);
    EXPECT_EQ(bisai->getCurrentPage(), 1);
    // The page number changes at once, but the page view needs time to scroll, so its index is
    // compared after a second.
    wait(1);
    EXPECT_EQ(bisai->getPageView()->getCurrentPageIndex(), 1);
}

TEST_F(HallBisaiTest, EnteringSetsTheRoomOpponentsAndEntrantsThenOpensTheLobby) {
    HallBisai* bisai = page();
    // Read before entering, because the saved bisairenshu must be the number this card already
    // shows and not a fresh draw.
    const int people = bisai->getRoomCard(1)->getPersonNum();
    bisai->enterRoom(1);
    EXPECT_EQ(HallBase::bs_moshi, 2);
    // RoomType is 90 plus the room index.
    EXPECT_EQ(HallBase::RoomType, 91);
    EXPECT_EQ(HallBase::sceneLowPao, 4);
    EXPECT_EQ(HallBase::sceneHighPao, 10);
    EXPECT_EQ(GameScene::cGameType, 1);
    EXPECT_EQ(PlayerPrefs::getInt("bisairenshu"), people);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "roomIndex : 1"), logs.end());
    // Slot 0 holds a position. With player_pos 0 robot1 gets 1, with player_pos 1 it gets 0, so it
    // does not collide with the player; robot2 and robot3 have fixed positions.
    EXPECT_EQ(HallBase::robot1[0], HallBase::player_pos == 1 ? 0 : 1);
    EXPECT_EQ(HallBase::robot2[0], 2);
    EXPECT_EQ(HallBase::robot3[0], 3);
    // Slots 1 and 2 are drawn at random, so the test checks their bounds and not exact values.
    for (const int* r : {HallBase::robot1, HallBase::robot2, HallBase::robot3}) {
        EXPECT_GE(r[1], 1);
        EXPECT_LE(r[1], 8);
        EXPECT_GE(r[2], 1);
        EXPECT_LE(r[2], 3000);
    }
    driver.step(2);
    EXPECT_TRUE(inLobby());
}

TEST_F(HallBisaiTest, TheFourthRoomGivesEveryOpponentAVipLevel) {
    PlayerPrefs::setInt("player_vip", 1);
    setCoins(500000);
    // The arrays are static and may hold a level from an earlier test, which would pass the range
    // check even if entering wrote nothing.
    for (int* r : {HallBase::robot1, HallBase::robot2, HallBase::robot3}) r[3] = 0;
    page()->enterRoom(3);
    for (const int* r : {HallBase::robot1, HallBase::robot2, HallBase::robot3}) {
        EXPECT_GE(r[3], 1);
        EXPECT_LE(r[3], 6);
    }
}

TEST_F(HallBisaiTest, RefusalsShowTheirNoticeAndChangeNothingElse) {
    struct Case {
        int room, coins, level;
        std::string text;
    };
    // Each row breaks one rule by itself: level 9 against 10, 150000 coins against a floor of
    // 200000, then one coin above the ceilings 30000 and 400000.
    const Case cases[] = {
        {1, 50000, 9, "You need level 10"},
        {2, 150000, 30, "You need 200000 coins"},
        {0, 30001, 30, "Too rich"},
        {1, 400001, 30, "Too rich"},
    };
    for (const Case& c : cases) {
        setCoins(c.coins);
        setLevel(c.level);
        // 77 and 5 are marker values that a successful entry would overwrite; finding them
        // afterwards shows that the refusal came before those writes.
        HallBase::sceneLowPao = 77;
        PlayerPrefs::setInt("bisairenshu", 5);
        HallBisai* bisai = page();
        bisai->enterRoom(c.room);
        driver.step(2);
        EXPECT_EQ(refusal(), c.text) << c.room;
        EXPECT_FALSE(inLobby()) << c.room;
        // RoomType is set even when the room refuses, so it is no sign that the player got in.
        EXPECT_EQ(HallBase::RoomType, 90 + c.room);
        EXPECT_EQ(HallBase::sceneLowPao, 77);
        EXPECT_EQ(PlayerPrefs::getInt("bisairenshu"), 5);
    }
    // At the ceiling itself the first room still opens.
    setCoins(30000);
    page()->enterRoom(0);
    driver.step(2);
    EXPECT_TRUE(inLobby());
}

TEST_F(HallBisaiTest, TheVipRoomAsksANonVipToTheVipShop) {
    // 500000 coins and level 30 meet the fourth room's other conditions, which leaves the missing
    // VIP status as the reason for the refusal.
    setCoins(500000);
    HallBisai* bisai = page();
    bisai->enterRoom(3);
    driver.step(2);
    EXPECT_FALSE(inLobby());
    tide::MenuItem* button = nullptr;
    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(director()->getRunningScene(), &items);
    for (tide::MenuItem* item : items) {
        if (item->getName() == "vipShop") button = item;
    }
    ASSERT_NE(button, nullptr);
    // Runs the button's action directly, without a touch; HallPanels records the panel it asks
    // for.
    button->activate();
    EXPECT_EQ(HallPanels::lastRequest().panel, "Shop");
    EXPECT_EQ(HallPanels::lastRequest().mode, 4);
}

}  // namespace
