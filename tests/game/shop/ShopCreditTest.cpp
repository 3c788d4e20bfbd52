/*
 * Checks how purchases turn into coins, diamonds, recharge units and flags, without any shop panel
 * open. Each credit names a destination: Files adds to the counter files, Hall sends wallet
 * events, and Scene writes the files and sends one refresh event. The last test covers
 * ShopCredit::Pending, which remembers one asked-for item with the shop that asked and lets a
 * report be paid once. Preferences and files are shared by the calls within a test, so the
 * expected totals build up from one credit to the next.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "shop/ShopCredit.h"
#include "tide/services/UserDefault.h"

using ShopCredit::Into;

namespace {

class ShopCreditTest : public PanelTest {
  protected:
    ShopCreditTest() {
        record({GameEvents::HALLFRESHCOIN, GameEvents::HALLFRESHDIAMOND, GameEvents::HALLFRESHVIP,
                GameEvents::HALLFRESHYIYUAN, GameEvents::SCENEFRESHVIP});
    }
    // Shorthand for the counter files the tests read: quzer.txt holds coins, quzopl.txt diamonds
    // and wflei.txt the recharge units.
    int file(const char* name) { return StaticFunc::getInstance()->getFileData(name); }
    void setFile(const char* name, int v) { StaticFunc::getInstance()->setFileData(name, v); }
    // What the preferences file itself holds for `key` ("" for nothing), unflushed writes aside.
    std::string onDisk(const std::string& key) {
        sqlite3* db = nullptr;
        std::string value;
        // A second, read-only connection sees what has been committed, not what PlayerPrefs still
        // holds in memory. A missing database makes the open fail, and the result stays "".
        if (sqlite3_open_v2(tide::UserDefault::getInstance()->getDatabasePath().c_str(), &db,
                            SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // A NULL column gives a null pointer, from which a std::string must not be built. The
            // text is copied into `value` here because it dies with the statement below.
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        // Runs after a failed open too, as SQLite may hand out a handle even then; closing a null
        // one does nothing.
        sqlite3_close(db);
        return value;
    }
};

TEST_F(ShopCreditTest, RobotVipLevelsComeFromTheDrawsSteps) {
    struct Case {
        double percent;
        int level;
    };
    // Every step belongs to the higher level: 59.99 still gives 1 and 60 already gives 2. The
    // steps are 60, 80, 90, 95 and 99, so the top level takes the last hundredth of the range.
    for (const Case& c : std::vector<Case>{{0, 1},
                                           {59.99, 1},
                                           {60, 2},
                                           {79.99, 2},
                                           {80, 3},
                                           {90, 4},
                                           {95, 5},
                                           {98.99, 5},
                                           {99, 6},
                                           {99.999, 6}}) {
        EXPECT_EQ(StaticFunc::vipLevelForRoll(c.percent), c.level) << c.percent;
    }
}

TEST_F(ShopCreditTest, FirstPurchaseBonusNeedsTheStarterPackAndIsUsedOnce) {
    const ShopCredit::PackCredit early = ShopCredit::creditPack(3, Into::Files);
    EXPECT_EQ(early.amount, 800000);
    EXPECT_FALSE(early.bonusUsed);
    // The flag's number is the item plus one, so item 3 uses shouchong_4. A purchase made too
    // early must leave it at 0, or the bonus would be lost before it could be paid.
    EXPECT_EQ(PlayerPrefs::getInt("shouchong_4"), 0) << "no bonus before the starter pack";

    PlayerPrefs::setInt("yiyuangoumai", 1);
    const ShopCredit::PackCredit first = ShopCredit::creditPack(3, Into::Files);
    const ShopCredit::PackCredit second = ShopCredit::creditPack(3, Into::Files);
    // 800000 x 1.3 = 1040000. The second purchase finds the flag set and pays the base again.
    EXPECT_EQ(first.amount, 1040000);
    EXPECT_TRUE(first.bonusUsed);
    EXPECT_EQ(second.amount, 800000);
    EXPECT_EQ(PlayerPrefs::getInt("shouchong_4"), 1);
    EXPECT_EQ(file("quzer.txt"), 800000 + 1040000 + 800000);
    EXPECT_EQ(file("wflei.txt"), 30) << "10 units a purchase, bonus or not";

    // Item 7 has a bonus flag of its own, so it still pays 3000 x 1.3 = 3900 although item 3's
    // bonus is gone.
    const ShopCredit::PackCredit gems = ShopCredit::creditPack(7, Into::Files);
    EXPECT_TRUE(gems.diamonds);
    EXPECT_EQ(gems.amount, 3900);
    EXPECT_EQ(file("quzopl.txt"), 3900);
    EXPECT_EQ(ShopCredit::creditPack(8, Into::Files).amount, 0) << "not a pack";
    // 30 from the three coin packs and 2 from item 7; the unknown item 8 added no units either.
    EXPECT_EQ(file("wflei.txt"), 32);
}

// The bonus is paid with the coins: its flag reaches the disk with them, so a crash after the
// payment cannot offer it again.
TEST_F(ShopCreditTest, TheUsedBonusIsOnTheDiskWhenTheCreditReturns) {
    PlayerPrefs::setInt("yiyuangoumai", 1);
    // Puts the starter flag on the disk and fixes the starting point. No flush follows the
    // purchase below, so its flag can reach the disk only through creditPack itself.
    PlayerPrefs::flush();
    ASSERT_EQ(onDisk("yiyuangoumai"), "1");
    ASSERT_EQ(onDisk("shouchong_4"), "");
    ASSERT_TRUE(ShopCredit::creditPack(3, Into::Files).bonusUsed);
    EXPECT_EQ(onDisk("shouchong_4"), "1");
}

TEST_F(ShopCreditTest, EachPackCreditsItsAmountAndItsRechargeUnits) {
    const struct {
        int item;
        bool diamonds;
        int amount;
        int units;
    } packs[] = {{0, false, 60000, 1},   {1, false, 200000, 3},   {2, false, 350000, 5},
                 {3, false, 800000, 10}, {4, false, 1800000, 20}, {5, false, 5000000, 50},
                 {6, true, 1000, 1},     {7, true, 3000, 2}};
    for (const auto& p : packs) {
        SCOPED_TRACE(p.item);
        // The files keep their contents from pack to pack, so each round compares with the values
        // read just before its purchase. The starter pack is not bought here, which keeps the
        // bonus out of the amounts.
        const int coins = file("quzer.txt");
        const int gems = file("quzopl.txt");
        const int units = file("wflei.txt");
        const ShopCredit::PackCredit credit = ShopCredit::creditPack(p.item, Into::Files);
        EXPECT_EQ(credit.diamonds, p.diamonds);
        EXPECT_EQ(credit.amount, p.amount);
        EXPECT_EQ(file("quzer.txt"), coins + (p.diamonds ? 0 : p.amount));
        EXPECT_EQ(file("quzopl.txt"), gems + (p.diamonds ? p.amount : 0));
        EXPECT_EQ(file("wflei.txt"), units + p.units);
    }
}

TEST_F(ShopCreditTest, BonusAmountsAreTheBaseTimesOnePointThree) {
    // Compared as whole numbers, so an amount that came out one short through rounding would fail.
    const int bonus[ShopCredit::kPackCount] = {78000,   260000,  455000, 1040000,
                                               2340000, 6500000, 1300,   3900};
    for (int item = 0; item < ShopCredit::kPackCount; ++item)
        EXPECT_EQ(ShopCredit::bonusAmount(item), bonus[item]) << item;
}

TEST_F(ShopCreditTest, HallCreditsTravelAsTheHallsWalletEvents) {
    ShopCredit::creditPack(1, Into::Hall);
    ShopCredit::creditVipPack(Into::Hall);
    ShopCredit::creditStarterPack(Into::Hall);
    // The VIP pack sends coins, then diamonds, then its refresh; the starter pack sends its
    // refresh before its coins. The list is compared in order, so swapping two sends breaks it.
    EXPECT_EQ(events, (std::vector<std::string>{"HALLFRESHCOIN 200000", "HALLFRESHCOIN 250000",
                                                "HALLFRESHDIAMOND 2500", "HALLFRESHVIP",
                                                "HALLFRESHYIYUAN", "HALLFRESHCOIN 100000"}));
    EXPECT_EQ(file("quzer.txt"), 0) << "the hall applies them, nobody else";
    // Units are written to the file even for the hall: 3 for pack 1, 3 for the VIP pack and 1 for
    // the starter pack. The flags and gameMaxPao.txt are written directly as well.
    EXPECT_EQ(file("wflei.txt"), 3 + 3 + 1);
    EXPECT_EQ(PlayerPrefs::getInt("player_vip"), 1);
    EXPECT_EQ(PlayerPrefs::getInt("yiyuangoumai"), 1);
    EXPECT_EQ(file("gameMaxPao.txt"), 20);
}

TEST_F(ShopCreditTest, SceneCreditsGoStraightIntoTheStation) {
    GameScene::cGameType = 0;
    ShopCredit::creditVipPack(Into::Scene);
    EXPECT_EQ(events, std::vector<std::string>{"SCENEFRESHVIP"});
    EXPECT_EQ(file("quzer.txt"), 250000);
    EXPECT_EQ(file("quzopl.txt"), 2500);
}

TEST_F(ShopCreditTest, CreditsStopAtTheIntLimit) {
    // The coins are 647 below the limit and the units 7, so both additions would overflow. The
    // pack is then credited to a coin count already at the limit, which must stay there instead of
    // turning negative.
    setFile("quzer.txt", 2147483000);
    setFile("wflei.txt", 2147483640);
    ShopCredit::addCoins(100000, Into::Files);
    ShopCredit::creditPack(3, Into::Files);
    EXPECT_EQ(file("quzer.txt"), 2147483647);
    EXPECT_EQ(file("wflei.txt"), 2147483647);
}

TEST_F(ShopCreditTest, APendingPurchasePaysOnceToTheShopThatAsked) {
    // Just two distinct addresses: a purchase is tied to the identity of its shop, and what lies
    // behind the pointer plays no part.
    int shopA = 0, shopB = 0;
    struct Report {
        int item;
        const void* shop;
        bool pays;
    };
    struct Case {
        const char* what;
        int item;
        bool forgetFirst;
        std::vector<Report> reports;
    };
    // In the second row the asking shop hears of item 6 while 8 is pending, which ends the
    // purchase, so the later 8 pays nothing. In the last row the stranger's take leaves the
    // purchase alone, and the asking shop is still paid.
    const std::vector<Case> cases = {
        {"first report pays, a repeat does not", 8, false, {{8, &shopA, true}, {8, &shopA, false}}},
        {"another item's report ends it", 8, false, {{6, &shopA, false}, {8, &shopA, false}}},
        {"a failure ends it", 3, false, {{-1, &shopA, false}, {3, &shopA, false}}},
        {"late: the shop closed", 8, true, {{8, &shopA, false}}},
        {"a second open shop takes nothing", 2, false, {{2, &shopB, false}, {2, &shopA, true}}},
    };
    for (const Case& c : cases) {
        ShopCredit::Pending::begin(c.item, &shopA);
        if (c.forgetFirst) ShopCredit::Pending::forget(&shopA);
        for (const Report& r : c.reports)
            EXPECT_EQ(ShopCredit::Pending::take(r.item, r.shop), r.pays) << c.what;
        // Whichever way a case goes, nothing may stay pending; a leftover item could be paid by a
        // later report.
        EXPECT_EQ(ShopCredit::Pending::item(), -1) << c.what;
    }
}

}  // namespace
