/*
 * Exercises the two purchase screens opened from the hall: the strip of multiplier cards and the
 * upgrade screen of the two skill cannons. The fixture writes prices and message texts to the
 * asset plist and sets up a player with known level, diamonds and unlocks; tests override these
 * before opening a screen or between purchases. They act through the screens' methods, menu items,
 * taps and keys, and read the results from the stored files, pop-ups, play statistics and cards. A
 * multiplier unlock keeps its screen busy for a while, so waits must separate one purchase from
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HallFixture.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "hall/UnLockLayer.h"
#include "hall/UnlockRoom.h"
#include "hall/UnlockWeapon.h"
#include "hall/UnlockWeaponRoom.h"
#include "shop/LvUp.h"
#include "support/LogCapture.h"
#include "tide/core/EventKeyboard.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/ui/ScrollView.h"

using tide::Vec2;

namespace {

// The hall with the unlocking screens' message entries: multiplier n needs level n and costs
// 10 n diamonds; the skill cannons' levels cost 100 x level (area) and 120 x level (laser).
class UnlockScreensTest : public HallTest {
  protected:
    // The entries are merged into the plist already on disk, and GameData is purged only after the
    // write, so that data loaded from then on can include them. The player starts with multipliers
    // 1 to 3, level 10, 1000 diamonds and both cannons at level 1.
    UnlockScreensTest() {
        const std::string path = deepshot::test::testAssetsDir() + "gameinfo.plist";
        tide::ValueMap messages = tide::readPlistFile(path);
        for (int n = 1; n <= 20; ++n) {
            const std::string k = std::to_string(n);
            messages["bljs_dj_" + k] = tide::Value(n);
            messages["bljs_zuanshi_" + k] = tide::Value(10 * n);
            messages["bljs_rate_" + k] = tide::Value(n * 5);
        }
        for (int level = 1; level <= 5; ++level) {
            const std::string k = std::to_string(level);
            messages["fwp_zuanshi_" + k] = tide::Value(100 * level);
            messages["jgp_zuanshi_" + k] = tide::Value(120 * level);
        }
        messages["jiesuo_dide"] = tide::Value("Unlock the earlier ones first");
        messages["gamehall_level_low"] = tide::Value("Level %d needed");
        messages["gamehall_zuanshi_low"] = tide::Value("Not enough diamonds");
        tide::writePlistFile(messages, path);
        GameData::purge();
        deepshot::test::addBlankFrame("common_bg_style_1.png", 880, 460);
        PlayStats::reset();
        setFile("gameMaxPao.txt", 3);
        setFile("gamePlayerlv.txt", 10);
        setFile("quzopl.txt", 1000);
        setFile("typeFanWei.txt", 1);
        setFile("typeJiGuang.txt", 1);
    }

    static void setFile(const std::string& name, int value) {
        StaticFunc::getInstance()->setFileData(name, value);
    }
    static int file(const std::string& name) {
        return StaticFunc::getInstance()->getFileData(name);
    }

    // The button is passed as a pointer to a HallBase method, so one helper serves both screens.
    // The panel is searched for under the hall after the wait; the last match is returned, or null
    // if none opened.
    template <typename T>
    T* openScreen(HallBase* hall, void (HallBase::*press)()) {
        (hall->*press)();
        wait(0.4f);  // the panel has grown in
        std::vector<T*> found;
        deepshot::test::collect(hall, &found);
        return found.empty() ? nullptr : found.back();
    }
    // The checks for a missing pop-up or label make a comparison with the expected notice fail
    // instead of crashing the test run.
    std::string lastNotice() {
        std::vector<Gongxi*> found = popups();
        if (found.empty() || !found.back()->lineLabel) return "";
        return found.back()->lineLabel->getString();
    }
    // The level-up pop-ups open now, as (kind, number) pairs.
    std::vector<std::pair<int, int>> levelPopups() {
        std::vector<LvUp*> found;
        deepshot::test::collect(director()->getRunningScene(), &found);
        std::vector<std::pair<int, int>> shown;
        for (LvUp* popup : found) shown.emplace_back(popup->getKind(), popup->getNumber());
        return shown;
    }
    // The screen point of the centre of card `index` of the unlocking strip.
    static Vec2 cardPoint(UnLockLayer* screen, int index) {
        UnlockRoom* card = screen->getCards()[static_cast<size_t>(index)];
        // The card's position is relative to its parent in the strip, so the screen point holds
        // only until the strip scrolls; take it again after an unlock.
        return card->getParent()->convertToWorldSpace(card->getPosition());
    }
};

TEST_F(UnlockScreensTest, OnlyTheNextMultiplierUnlocksAndOnlyWithLevelAndDiamonds) {
    HallBase* hall = openHall();
    UnLockLayer* screen = openScreen<UnLockLayer>(hall, &HallBase::unlock);
    ASSERT_NE(screen, nullptr);
    // Cards count from zero, so card i stands for multiplier i + 1: with three unlocked, cards 0
    // to 2 are open and card 3, multiplier 4, is next.
    EXPECT_FALSE(screen->getCards()[2]->getIsLock());
    EXPECT_TRUE(screen->getCards()[3]->getIsLock());

    screen->unlock(1);  // already unlocked
    EXPECT_EQ(popups().size(), 0u);
    // Multiplier 6 needs level 6 and 60 diamonds, which the player has, so only the locked
    // multipliers before it can cause the refusal.
    screen->unlock(5);
    EXPECT_EQ(lastNotice(), "Unlock the earlier ones first");
    EXPECT_EQ(file("gameMaxPao.txt"), 3);

    screen->unlock(3);
    EXPECT_EQ(file("gameMaxPao.txt"), 4);
    EXPECT_EQ(file("quzopl.txt"), 1000 - 40) << "the hall takes the price";
    EXPECT_EQ(PlayStats::current().unlocks, 1);
    wait(0.6f);
    EXPECT_EQ(levelPopups(), (std::vector<std::pair<int, int>>{{1, 4}}))
        << "a multiplier pop-up with the new count";
    EXPECT_FALSE(screen->getCards()[3]->getIsLock());
    EXPECT_FALSE(screen->isBusy());

    // Each row tries card 4, which is multiplier 5 and needs level 5 and 50 diamonds. A refused
    // row misses one condition only: level 4 with 500 diamonds, or level 9 with 49. The tag tells
    // the notices apart, 1000 for the level and 999 for the diamonds.
    const struct {
        const char* label;
        int level;
        int diamonds;
        bool unlocks;
        const char* notice;
        int tag;
    } cases[] = {
        {"exactly the level and the price", 5, 50, true, "", 0},
        {"a level short", 4, 500, false, "Level 5 needed", 1000},
        {"a diamond short", 9, 49, false, "Not enough diamonds", 999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The first row raises the count to 5. Without this reset, card 4 would already be
        // unlocked in the later rows and they would show no notice.
        setFile("gameMaxPao.txt", 4);
        setFile("gamePlayerlv.txt", c.level);
        setFile("quzopl.txt", c.diamonds);
        const size_t before = popups().size();
        screen->unlock(4);
        EXPECT_EQ(file("gameMaxPao.txt"), c.unlocks ? 5 : 4);
        EXPECT_EQ(file("quzopl.txt"), c.unlocks ? 0 : c.diamonds);
        if (!c.unlocks) {
            ASSERT_EQ(popups().size(), before + 1);
            EXPECT_EQ(lastNotice(), c.notice);
            EXPECT_EQ(popups().back()->getTag(), c.tag);
        }
        // Only a refusal is held to this: a successful unlock may still be running here, and the
        // wait that follows lets it finish before the next row.
        EXPECT_FALSE(screen->isBusy() && !c.unlocks);
        wait(0.6f);
    }
}

TEST_F(UnlockScreensTest, CardsAreTappedInsideTheWindowAndNotDraggedOrTappedTwice) {
    setFile("gameMaxPao.txt", 2);
    HallBase* hall = openHall();
    UnLockLayer* screen = openScreen<UnLockLayer>(hall, &HallBase::unlock);
    ASSERT_NE(screen, nullptr);
    const Vec2 card2 = cardPoint(screen, 2);
    // With two multipliers open, card 2 is the next to buy, and the later tap on this same point
    // does buy it, so the movement alone prevents the purchase here.
    drag(card2, card2 + Vec2(8, 0));
    wait(0.5f);
    EXPECT_EQ(file("gameMaxPao.txt"), 2) << "an 8-point move scrolls";

    driver.tap(card2);
    EXPECT_EQ(file("gameMaxPao.txt"), 3);
    driver.step(5);
    // Card 3 is the next to buy now, and the level and the diamonds allow it: only the running
    // unlock keeps the tap from buying it.
    const Vec2 card3 = cardPoint(screen, 3) - Vec2(40, 0);  // its part inside the window
    ASSERT_EQ(screen->cardAt(card3), 3);
    driver.tap(card3);
    EXPECT_EQ(file("gameMaxPao.txt"), 3) << "busy for half a second";
    EXPECT_EQ(file("quzopl.txt"), 1000 - 30);
    wait(0.8f);
    driver.tap(cardPoint(screen, 3));
    EXPECT_EQ(file("gameMaxPao.txt"), 4) << "and no longer";
    wait(0.8f);

    // The strip moved on by a card per unlock; card 6, the next to buy, stands beyond the
    // window's right edge: a tap there buys nothing.
    setFile("gameMaxPao.txt", 6);
    const Vec2 card6 = cardPoint(screen, 6);
    EXPECT_EQ(screen->cardAt(card6), -1);
    // Multiplier 7 needs level 7 and 70 diamonds; the player has level 10 and 1000 - 30 - 40 =
    // 930, so only the window's edge stops this tap.
    driver.tap(card6);
    wait(0.6f);
    EXPECT_EQ(file("gameMaxPao.txt"), 6);
    EXPECT_EQ(screen->cardAt(cardPoint(screen, 5)), 5);
}

// Focus lost while a card is held cancels the touch: the card is let go and nothing is bought.
TEST_F(UnlockScreensTest, ACancelledTouchBuysNothing) {
    HallBase* hall = openHall();
    UnLockLayer* screen = openScreen<UnLockLayer>(hall, &HallBase::unlock);
    ASSERT_NE(screen, nullptr);
    const Vec2 card3 = cardPoint(screen, 3) - Vec2(40, 0);
    driver.touchBegan(card3);
    driver.step();
    // A held card grows from 0.9 to 1.0, which proves that the touch landed on it; the return to
    // 0.9 later shows that it was let go.
    EXPECT_FLOAT_EQ(screen->getCards()[3]->getCardScale(), 1.0f);
    driver.touchCancelled(card3);
    wait(0.6f);
    EXPECT_EQ(file("gameMaxPao.txt"), 3);
    EXPECT_EQ(file("quzopl.txt"), 1000);
    EXPECT_FLOAT_EQ(screen->getCards()[3]->getCardScale(), 0.9f);
    // The same point now buys multiplier 4, so neither the position nor the price kept the
    // cancelled touch from buying.
    driver.tap(card3);
    EXPECT_EQ(file("gameMaxPao.txt"), 4) << "the next tap buys as ever";
}

// The unlocking screens are the hall's topmost panel: the back key closes them as their exit
// button does, and only the next one leaves the hall.
TEST_F(UnlockScreensTest, TheBackKeyClosesTheScreenAndNotTheHall) {
    for (void (HallBase::*press)() : {&HallBase::unlock, &HallBase::jineng}) {
        HallBase* hall = openHall();
        (hall->*press)();
        wait(0.4f);
        std::vector<UnLockLayer*> unlock;
        std::vector<UnlockWeapon*> weapons;
        deepshot::test::collect(hall, &unlock);
        deepshot::test::collect(hall, &weapons);
        // Each button opens just one of the two screen types, so the two lists together must hold
        // a single screen.
        ASSERT_EQ(unlock.size() + weapons.size(), 1u);
        driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
        driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);  // while it shrinks: nothing more
        wait(0.4f);
        EXPECT_EQ(deepshot::test::runningLayer<HallBase>(director()), hall) << "still in the hall";
        unlock.clear();
        weapons.clear();
        deepshot::test::collect(hall, &unlock);
        deepshot::test::collect(hall, &weapons);
        EXPECT_EQ(unlock.size() + weapons.size(), 0u) << "the screen closed";
    }
    // The hall from the loop's last pass is still running with its panel gone, so this press
    // reaches the hall itself.
    driver.pressKey(tide::EventKeyboard::KeyCode::KEY_BACK);
    driver.step(2);
    EXPECT_EQ(deepshot::test::runningLayer<HallBase>(director()), nullptr)
        << "with nothing over it, the hall's own back key leaves";
}

TEST_F(UnlockScreensTest, TheExitButtonClosesTheScreen) {
    HallBase* hall = openHall();
    UnLockLayer* screen = openScreen<UnLockLayer>(hall, &HallBase::unlock);
    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(screen, &items);
    tide::MenuItem* exit = nullptr;
    for (auto* item : items) {
        if (item->getName() == "exit") exit = item;
    }
    ASSERT_NE(exit, nullptr);
    exit->activate();
    wait(0.4f);
    std::vector<UnLockLayer*> left;
    deepshot::test::collect(hall, &left);
    EXPECT_TRUE(left.empty());
}

TEST_F(UnlockScreensTest, AFreshPlayerSeesTierOneAndTheTierTwoPrices) {
    setFile("typeFanWei.txt", 1);
    setFile("typeJiGuang.txt", 1);
    HallBase* hall = openHall();
    UnlockWeapon* screen = openScreen<UnlockWeapon>(hall, &HallBase::jineng);
    ASSERT_NE(screen, nullptr);
    for (bool laser : {false, true}) {
        for (int tier = 0; tier < 3; ++tier) {
            UnlockWeaponRoom* card = screen->card(laser, tier);
            // The three tiers have kinds 1, 3 and 5 for the area cannon, and the laser's are
            // shifted by five to 6, 8 and 10.
            EXPECT_EQ(card->getKind(), tier * 2 + 1 + (laser ? 5 : 0));
            EXPECT_EQ(card->getIsLock(), tier != 0);
            EXPECT_EQ(card->getColor().r, tier == 0 ? 255 : 160);
        }
        // The label shows the price of the level that the upgrade leads to, here 3: 3 x 120 = 360
        // for the laser and 3 x 100 = 300 for the area cannon.
        EXPECT_EQ(screen->priceLabel(laser)->getString(), laser ? "360" : "300");
        EXPECT_EQ(screen->upgradePicture(laser), "unlock_btn.png");
    }
}

TEST_F(UnlockScreensTest, TwoUpgradesReachTheTopAndTheButtonGreysOut) {
    setFile("typeFanWei.txt", 1);
    setFile("quzopl.txt", 300 + 500);  // exactly both prices
    HallBase* hall = openHall();
    UnlockWeapon* screen = openScreen<UnlockWeapon>(hall, &HallBase::jineng);
    // One upgrade goes from level 1 to 3 and the next from 3 to 5, each paying the price of the
    // level reached: 300, then 500. Unlike multiplier unlocks, the two calls need no wait between
    // them.
    screen->shengji1();
    EXPECT_EQ(file("typeFanWei.txt"), 3);
    EXPECT_EQ(file("quzopl.txt"), 500);
    EXPECT_EQ(screen->card(false, 0)->getColor().r, 160);
    EXPECT_EQ(screen->card(false, 1)->getColor().r, 255);
    EXPECT_EQ(screen->priceLabel(false)->getString(), "500");
    screen->shengji1();
    EXPECT_EQ(file("typeFanWei.txt"), 5);
    EXPECT_EQ(file("quzopl.txt"), 0);
    EXPECT_EQ(screen->upgradePicture(false), "unlock_btn_d.png");
    EXPECT_FALSE(screen->priceLabel(false)->isVisible());
    // Diamonds are refilled so that the top level, and not a lack of money, is what stops the
    // third upgrade.
    setFile("quzopl.txt", 5000);
    screen->shengji1();
    EXPECT_EQ(file("typeFanWei.txt"), 5);
    EXPECT_EQ(file("quzopl.txt"), 5000);
    EXPECT_EQ(PlayStats::current().upgrades, 2);
    EXPECT_EQ(levelPopups(), (std::vector<std::pair<int, int>>{{3, 2}, {3, 3}}))
        << "the upgrade pop-ups name the tier reached, not the level";
    EXPECT_EQ(file("typeJiGuang.txt"), 1) << "the laser was not touched";
}

TEST_F(UnlockScreensTest, UpgradesWantLevelThreeAndOfferTheShopWhenDiamondsAreShort) {
    setFile("gamePlayerlv.txt", 2);
    HallBase* hall = openHall();
    UnlockWeapon* screen = openScreen<UnlockWeapon>(hall, &HallBase::jineng);
    screen->shengji2();
    EXPECT_EQ(lastNotice(), "Level 3 needed");
    EXPECT_EQ(popups().back()->getTag(), 1000);
    setFile("gamePlayerlv.txt", 3);
    // One diamond short of the laser's 360 for level 3; the player's level is now high enough, so
    // only the price can refuse.
    setFile("quzopl.txt", 359);
    screen->shengji2();
    EXPECT_EQ(lastNotice(), "Not enough diamonds");
    EXPECT_EQ(file("typeJiGuang.txt"), 1);
    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(popups().back(), &items);
    tide::MenuItem* confirm = nullptr;
    for (auto* item : items) {
        if (item->getName() == "zuanshi_low_confirm") confirm = item;
    }
    ASSERT_NE(confirm, nullptr);
    confirm->activate();
    EXPECT_EQ(HallPanels::lastRequest().panel, "Shop");
    EXPECT_EQ(HallPanels::lastRequest().mode, 1);
    EXPECT_EQ(HallPanels::lastRequest().flag, 1);
}

TEST_F(UnlockScreensTest, TheStoredLevelSetsTheButtonAndAnOutOfRangeOneCountsAsTheNearest) {
    // The screen clamps the stored level to 1 to 5 and sells the next odd level: 0 counts as 1 and
    // goes to 3 for 300, while 4 goes to 5 for 500. A stored 7 counts as 5, so nothing is sold and
    // the file keeps its 7. A screen opened at the top level has a different button picture from
    // the one left by upgrading to it.
    const struct {
        int stored;
        int shown;
        const char* picture;  // the upgrade button as the screen opens
        const char* price;
        int after;  // the file after one upgrade
        int paid;
    } cases[] = {
        {0, 1, "unlock_btn.png", "300", 3, 300},
        {3, 3, "unlock_btn.png", "500", 5, 500},
        {4, 4, "unlock_btn.png", "500", 5, 500},
        {5, 5, "unlock_btn_h.png", "", 5, 0},
        {7, 5, "unlock_btn_h.png", "", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        deepshot::test::LogCapture log;
        setFile("typeFanWei.txt", c.stored);
        setFile("quzopl.txt", 1000);
        HallBase* hall = openHall();
        UnlockWeapon* screen = openScreen<UnlockWeapon>(hall, &HallBase::jineng);
        EXPECT_EQ(screen->areaLevel(), c.shown);
        EXPECT_EQ(screen->upgradePicture(false), c.picture);
        EXPECT_EQ(screen->priceLabel(false)->isVisible(), *c.price != 0);
        if (*c.price) {
            EXPECT_EQ(screen->priceLabel(false)->getString(), c.price);
        }
        screen->shengji1();
        EXPECT_EQ(file("typeFanWei.txt"), c.after);
        EXPECT_EQ(file("quzopl.txt"), 1000 - c.paid);
    }
}

TEST_F(UnlockScreensTest, ThePageArrowsMoveBetweenTheTwoCannons) {
    HallBase* hall = openHall();
    UnlockWeapon* screen = openScreen<UnlockWeapon>(hall, &HallBase::jineng);
    std::vector<tide::MenuItem*> items;
    deepshot::test::collect(screen, &items);
    tide::MenuItem* next = nullptr;
    tide::MenuItem* previous = nullptr;
    for (auto* item : items) {
        if (item->getName() == UnlockWeapon::kNextName) next = item;
        if (item->getName() == UnlockWeapon::kPreviousName) previous = item;
    }
    ASSERT_TRUE(next && previous);
    EXPECT_FALSE(previous->isEnabled());
    next->activate();
    wait(0.3f);
    // The content moves left by one window width to show the second cannon, hence the negative
    // offset. An arrow is disabled on the page where it has nowhere further to go.
    EXPECT_FLOAT_EQ(screen->getScrollView()->getContentOffset().x, -UnlockWeapon::kWindowWidth);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(previous->isEnabled());
    previous->activate();
    wait(0.3f);
    EXPECT_FLOAT_EQ(screen->getScrollView()->getContentOffset().x, 0);
}

}  // namespace
