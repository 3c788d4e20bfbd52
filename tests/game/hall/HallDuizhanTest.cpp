/*
 * Tests the hall's duel page, where a first press on a card selects it, a second enters it, and a
 * quick entry goes straight to the room that suits the coins. The page opens with that room
 * selected, so coins must be set before page() builds the hall. Entering writes the room, cannon
 * and opponent into static fields at once, and the lobby scene follows some frames later. The
 * tests therefore read the fields directly but step the driver before looking for the lobby.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "HallFixture.h"
#include "app/Random.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "game/MatchPlayer1.h"
#include "hall/HallDuizhan.h"
#include "tide/base/Log.h"
#include "tide/scene/Label.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

namespace {

class HallDuizhanTest : public HallTest {
  protected:
    // Adds the coin message to the base table, then registers blank pictures for the four cards,
    // plain and _d, before any hall is built that would look them up.
    HallDuizhanTest() {
        tide::ValueMap messages =
            tide::readPlistFile(deepshot::test::testAssetsDir() + "gameinfo.plist");
        messages["gamehall_yubi_low"] = tide::Value("You need %d coins");
        tide::writePlistFile(messages, deepshot::test::testAssetsDir() + "gameinfo.plist");
        GameData::purge();
        for (int i = 1; i <= 4; ++i) {
            deepshot::test::addBlankFrame("dz_bg" + std::to_string(i) + ".png", 340, 150);
            deepshot::test::addBlankFrame("dz_bg" + std::to_string(i) + "_d.png", 340, 150);
        }
        tide::setLogSink([this](const std::string& line) { logs.push_back(line); });
        Random::seed(6);
    }
    // Detaches the sink while `logs` still exists, since the lambda writes to it through `this`.
    ~HallDuizhanTest() override { tide::setLogSink(nullptr); }
    static void setCoins(int coins) { StaticFunc::getInstance()->setFileData("quzer.txt", coins); }
    HallDuizhan* page() {
        HallBase* hall = openHall();
        return hall ? hall->getDuelPage() : nullptr;
    }
    bool inLobby() { return deepshot::test::runningLayer<MatchPlayer1>(director()) != nullptr; }
    // An empty result means that no box with the duel page's refusal tag is open; other pop-ups do
    // not count.
    std::string refusal() {
        for (Gongxi* box : popups()) {
            if (box->getTag() != HallDuizhan::kRefusalTag) continue;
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

TEST_F(HallDuizhanTest, QuickChoiceByCoinsAndItsRefusal) {
    struct Case {
        int coins, room;
        bool enters;
    };
    // The steps lie at 10000, 50000, 200000 and 500000 coins. Below 10000 the choice is still room
    // 0, and the refusal comes on entering.
    const Case cases[] = {{9999, 0, false},  {10000, 0, true},  {49999, 0, true},
                          {50000, 1, true},  {199999, 1, true}, {200000, 2, true},
                          {499999, 2, true}, {500000, 3, true}};
    for (const Case& c : cases) {
        setCoins(c.coins);
        EXPECT_EQ(HallDuizhan::returnRoom(), c.room) << c.coins;
        // A new hall for each case, because a successful entry has replaced the previous one with
        // the lobby.
        HallDuizhan* duel = page();
        EXPECT_EQ(duel->getSelectedRoom(), c.room) << "the page opens on the quick choice";
        duel->speedEnterRoom();
        driver.step(2);
        EXPECT_EQ(inLobby(), c.enters) << c.coins;
        // Checked for the refused case too: RoomType is 60 plus the room whether or not the entry
        // succeeds.
        EXPECT_EQ(HallBase::RoomType, 60 + c.room);
        if (!c.enters) { EXPECT_EQ(refusal(), "You need 10000 coins"); }
    }
}

TEST_F(HallDuizhanTest, AnUnselectedCardSelectsTheSelectedOneEnters) {
    setCoins(60000);
    HallDuizhan* duel = page();
    ASSERT_EQ(duel->getSelectedRoom(), 1);
    // 60000 coins select room 1 on opening, so this first call on card 0 moves the selection and
    // its glow; the same call below then enters.
    duel->enterRoom(duel->getCard(0));
    wait(0.3f);
    EXPECT_EQ(duel->getSelectedRoom(), 0);
    EXPECT_FALSE(inLobby());
    EXPECT_EQ(duel->getGlow(0)->getOpacity(), 255);
    EXPECT_EQ(duel->getGlow(1)->getOpacity(), 0);
    duel->enterRoom(duel->getCard(0));
    driver.step(2);
    EXPECT_TRUE(inLobby());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "roomIndex : 0"), logs.end());
}

TEST_F(HallDuizhanTest, EnteringFixesTheCannonAndTheOpponent) {
    setCoins(250000);
    // The opponent's values are random, so twenty entries put more draws through the range checks.
    // Slot 3 is reset to 0, which is in range, as an entry may leave it untouched.
    for (int round = 0; round < 20; ++round) {
        HallBase::robot1[3] = 0;
        page()->speedEnterRoom();
        EXPECT_EQ(GameScene::cGameType, 2);
        EXPECT_EQ(HallBase::RoomType, 62);
        EXPECT_EQ(HallBase::bs_moshi, 3);
        // Low and high are equal, so the duel allows one cannon, 9 for this room.
        EXPECT_EQ(HallBase::sceneLowPao, 9);
        EXPECT_EQ(HallBase::sceneHighPao, 9);
        EXPECT_EQ(HallBase::player_pos, 0);
        EXPECT_EQ(HallBase::robot1[0], 1);
        EXPECT_GE(HallBase::robot1[1], 1);
        EXPECT_LE(HallBase::robot1[1], 8);
        EXPECT_GE(HallBase::robot1[3], 0);
        EXPECT_LE(HallBase::robot1[3], 6);
    }
}

// The opponent's VIP level is drawn anew for draws above 0.6 (four entries in ten).
TEST_F(HallDuizhanTest, TheOpponentsVipLevelIsRedrawnForFourEntriesInTen) {
    setCoins(250000);
    for (const auto& [held, redrawn] : {std::pair{0.59, false}, std::pair{0.61, true}}) {
        // -1 lies outside the drawn range of 0 to 6, so any change proves a redraw.
        HallBase::robot1[3] = -1;
        // Makes every draw during the entry return the same fraction of 2^31: 0.59 becomes
        // 1267015352. The init capture is needed because C++17 lambdas cannot capture a structured
        // binding by name.
        Random::setRawSource([held = held] { return static_cast<long>(held * 2147483648.0); });
        page()->speedEnterRoom();
        // Removes the fixed source at once, so it cannot affect later draws.
        Random::setRawSource(nullptr);
        EXPECT_EQ(HallBase::robot1[3] != -1, redrawn) << held;
    }
}

}  // namespace
