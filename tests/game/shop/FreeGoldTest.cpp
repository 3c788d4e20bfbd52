/*
 * Drives the free gold panel through its timed gift boxes, its share rewards and its rating page
 * under a clock the tests control. A case fakes the time before the panel is created, then takes
 * boxes through lingqu, reports shares through the FGFENXIANG event or moves the panel's clock
 * with updateJishi. Payments are read from the coin and diamond events the fixture records.
 * PlayerPrefs carries the taken flags and the reset times from one opening to the next, so many
 * checks close the panel and open it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "shop/FreeGold.h"
#include "shop/Gongxi.h"
#include "shop/Shop.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/Label.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using deepshot::test::collect;

namespace {

// 2026-12-24 00:00:00 in UTC+8.
constexpr int kMidnightUtc8 = 1798041600;

// Unix time of a moment on the test day: at(13, 5, 0) is midnight plus 47100 seconds. Later days
// are reached by adding 86400 to the result.
int at(int h, int m, int s) {
    return kMidnightUtc8 + h * 3600 + m * 60 + s;
}

// Records each coin and diamond payment in order, and puts back the process-wide settings, random
// source and store page opener that a test may replace.
class FreeGoldTest : public PanelTest {
  protected:
    FreeGoldTest() {
        // The texts make notices recognisable: mf_tishi_5 is the line the share page's buttons
        // must show.
        messages({{"mf_tishi_0", "No rating"},
                  {"mf_tishi_1", "Box: %d coins"},
                  {"mf_tishi_2", "VIP only"},
                  {"mf_tishi_3", "Not yet"},
                  {"mf_tishi_4", "Shared: %d coins, %d diamonds"},
                  {"mf_tishi_5", "Share on the phone"}});
        deepshot::test::addBlankFrame("common_bg_style_1.png", 900, 500);
        deepshot::test::addBlankFrame("mf_bg.png", 580, 380);
        deepshot::test::addBlankFrame("common_bg_style_3.png", 600, 400);
        // The listeners stand before a panel is opened, so even the first payment is counted. Both
        // vectors grow by one entry for each event, which lets a test tell "paid once" from "paid
        // the right sum".
        director()->getEventDispatcher()->addCustomEventListener(
            GameEvents::HALLFRESHCOIN, [this](tide::EventCustom* e) {
                coins.push_back(GameEvents::numberFromPayload(e->getUserData()));
            });
        director()->getEventDispatcher()->addCustomEventListener(
            GameEvents::HALLFRESHDIAMOND, [this](tide::EventCustom* e) {
                diamonds.push_back(GameEvents::numberFromPayload(e->getUserData()));
            });
        // A static flag, which the rating tab case leaves set when it ends; clearing it here keeps
        // the tests independent of their order.
        StaticFunc::dengluFlag = false;
    }
    // Done in the destructor and not at the end of each test, because a failed ASSERT leaves the
    // test body early and the replaced statics would reach the next test.
    ~FreeGoldTest() override {
        tide::Settings::getInstance()->reset();
        FreeGold::openStorePage = saved;
        Random::setRawSource(nullptr);
    }

    // The clock is faked first because the panel takes its slot and its clock text from the time
    // at which it opens. The 20 frames are a third of a second at 60 frames a second, too short
    // for the shown second to change.
    tide::RefPtr<FreeGold> open(int now) {
        GameClock::fake(now);
        tide::RefPtr<FreeGold> panel(FreeGold::create());
        parent->addChild(panel.get(), 1000);
        driver.step(20);
        return panel;
    }
    std::vector<Gongxi*> notices(tide::Node* root) { return found<Gongxi>(root); }

    std::vector<int> coins;
    std::vector<int> diamonds;
    // Copied while the fixture is built, before a test can put its own opener in place.
    bool (*saved)(const std::string&) = FreeGold::openStorePage;
};

// A slot lasts two hours, so it is the hour halved and rounded down: 13 gives 6, 9 gives 4, 23
// gives 11.
TEST_F(FreeGoldTest, TheClockAndTheCurrentBoxFollowUtc8) {
    struct Case {
        int now;
        int slot;
        const char* clock;
    };
    for (const Case& c : std::vector<Case>{{at(13, 5, 0), 6, "13:05:00"},
                                           {at(9, 3, 7), 4, "09:03:07"},
                                           {at(0, 0, 0), 0, "00:00:00"},
                                           {at(23, 59, 59), 11, "23:59:59"}}) {
        tide::RefPtr<FreeGold> panel = open(c.now);
        EXPECT_EQ(panel->getCurrentSlot(), c.slot) << c.clock;
        EXPECT_EQ(panel->returnTimeLabel(), c.clock);
        // Boxes before the current slot are disabled. Later ones stay enabled although they cannot
        // pay yet; pressing one brings up a notice instead.
        for (int s = 0; s < 12; ++s)
            EXPECT_EQ(panel->box(s)->isEnabled(), s >= c.slot) << c.clock << " box " << s;
        panel->exit();
    }
    StaticFunc::nowTime = at(18, 0, 0);  // the server's time wins over the device's
    // 18:00 gives slot 9, while the faked 3:00 would have given 1, so the result shows which clock
    // was used.
    EXPECT_EQ(open(at(3, 0, 0))->getCurrentSlot(), 9);
}

TEST_F(FreeGoldTest, GiftBoxesPayByTheRechargeTotal) {
    struct Case {
        int total, low;
    };
    // The rows stand on both sides of several steps, such as 2 and 3, 29 and 30, 749 and 750,
    // since a total equal to a threshold already earns the higher range. The upper end is twice
    // the lower one throughout.
    for (const Case& c : std::vector<Case>{{0, 500},
                                           {2, 500},
                                           {3, 1000},
                                           {29, 1000},
                                           {30, 1500},
                                           {75, 2000},
                                           {150, 3000},
                                           {749, 5000},
                                           {750, 10000}}) {
        int low = 0, high = 0;
        FreeGold::giftRange(c.total, &low, &high);
        EXPECT_EQ(low, c.low) << c.total;
        EXPECT_EQ(high, 2 * c.low) << c.total;
    }
    // Seeded so that the run repeats; the checks below need only the range.
    Random::seed(5);
    tide::RefPtr<FreeGold> panel = open(at(14, 30, 0));
    panel->lingqu(panel->box(7));
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_GE(coins[0], 500);
    EXPECT_LT(coins[0], 1000);
    // Box indices count from 0 and the stored keys from 1, so box 7 is kept under zd_jiangli_8.
    EXPECT_EQ(PlayerPrefs::getInt("zd_jiangli_8"), 1);
    EXPECT_FALSE(panel->box(7)->isEnabled());
    // The call goes past the disabled button, so the refusal has to come from lingqu itself.
    panel->lingqu(panel->box(7));
    EXPECT_EQ(coins.size(), 1u) << "a box pays once";
    panel->exit();

    PlayerPrefs::setInt("player_vip", 1);
    // A total of 750 gives 10000 to 20000, and the VIP box at 12:00 doubles that to 20000 to
    // 40000.
    StaticFunc::getInstance()->setFileData("wflei.txt", 750);
    panel = open(at(12, 0, 0));
    panel->lingqu(panel->box(6));
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_GE(coins[1], 20000) << "a VIP box pays twice";
    EXPECT_LT(coins[1], 40000);
}

// A box pays the integer part of r x (high - low) + low, twice that in a VIP box; the draw is
// held at its edges.
TEST_F(FreeGoldTest, GiftBoxAmountsAtTheEdgesOfTheDrawAndOfEachRechargeStep) {
    // A raw draw is a fraction of 2^31, so 2^30 stands for r = 0.5 and 2^29 for r = 0.25.
    constexpr long kHalf = 1L << 30;
    constexpr long kQuarter = 1L << 29;
    // Two rows traced: a total of 750 at a quarter gives 0.25 x 10000 + 10000 = 12500. A total of
    // 299 at a quarter in a VIP box gives (0.25 x 3000 + 3000) x 2 = 7500.
    const struct {
        int total;
        bool vipBox;
        long raw;
        int amount;
    } cases[] = {
        {0, false, 0, 500},          {0, false, kHalf, 750},      {2, false, kQuarter, 625},
        {3, false, kHalf, 1500},     {29, false, 0, 1000},        {30, false, kHalf, 2250},
        {74, false, 0, 1500},        {75, false, 0, 2000},        {149, false, kHalf, 3000},
        {150, false, 0, 3000},       {299, false, kHalf, 4500},   {300, false, 0, 5000},
        {749, false, kHalf, 7500},   {750, false, kQuarter, 12500}, {0, true, 0, 1000},
        {0, true, kHalf, 1500},      {299, true, kQuarter, 7500}, {750, true, 0, 20000},
        {750, true, kHalf, 30000},
    };
    // Holds for the plain boxes too: the doubling belongs to the box and not to the player, as the
    // 500 of the first row shows.
    PlayerPrefs::setInt("player_vip", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + (c.vipBox ? " VIP box, draw " : " box, draw ") +
                     std::to_string(c.raw));
        coins.clear();
        // Every row opens the panel on the same day and takes box 6 or box 7, so a flag left by an
        // earlier row would stop the payment.
        for (int s = 1; s <= 12; ++s) PlayerPrefs::setInt("zd_jiangli_" + std::to_string(s), 0);
        StaticFunc::getInstance()->setFileData("wflei.txt", c.total);
        // 12:10 falls in slot 6, a VIP box, and 14:10 in slot 7, a plain one.
        tide::RefPtr<FreeGold> panel = open(c.vipBox ? at(12, 10, 0) : at(14, 10, 0));
        const long raw = c.raw;
        // The fixed draw is in force for this payment alone; null afterwards brings back the usual
        // source.
        Random::setRawSource([raw] { return raw; });
        panel->lingqu(panel->box(panel->getCurrentSlot()));
        Random::setRawSource(nullptr);
        // Comparing the whole vector checks the amount and that exactly one payment was made.
        EXPECT_EQ(coins, std::vector<int>{c.amount});
        panel->exit();
    }
}

TEST_F(FreeGoldTest, BoxesThatCannotPayStoreNothing) {
    tide::RefPtr<FreeGold> panel = open(at(12, 30, 0));
    panel->lingqu(panel->box(6));  // a VIP box without the VIP pack
    std::vector<Gongxi*> shown = notices(panel.get());
    ASSERT_EQ(shown.size(), 1u);
    std::vector<tide::MenuItem*> buttons;
    collect(shown[0], &buttons);
    ASSERT_FALSE(buttons.empty());
    // The confirm button is the last one collected from the notice.
    buttons.back()->activate();
    std::vector<Shop*> shops;
    collect(panel.get(), &shops);
    ASSERT_EQ(shops.size(), 1u);
    EXPECT_EQ(shops[0]->getMode(), 4) << "the confirm button opens the VIP offer";

    // Box 8 opens at 16:00 and the clock stands at 12:30. The notice of the VIP box is still in
    // the tree, hence two below.
    panel->lingqu(panel->box(8));  // later today
    EXPECT_EQ(notices(panel.get()).size(), 2u);
    EXPECT_TRUE(coins.empty());
    // A refused box must leave its flag at 0, or it could not be taken when its time comes.
    for (int s = 1; s <= 12; ++s)
        EXPECT_EQ(PlayerPrefs::getInt("zd_jiangli_" + std::to_string(s)), 0);
}

TEST_F(FreeGoldTest, ATakenBoxStaysTakenOnReopening) {
    tide::RefPtr<FreeGold> panel = open(at(14, 0, 0));
    panel->lingqu(panel->box(7));
    panel->exit();
    // 14:00 and 15:59 lie in the same slot, so box 7 would be open here if the stored flag were
    // not read.
    panel = open(at(15, 59, 0));
    EXPECT_FALSE(panel->box(7)->isEnabled());
    EXPECT_EQ(panel->getArrow()->getNumberOfRunningActions(), 0u) << "a still arrow";
    panel->exit();
    panel = open(at(14, 0, 0) + 86400);
    EXPECT_TRUE(panel->box(7)->isEnabled()) << "the next day the flags are clear";
}

TEST_F(FreeGoldTest, TheRunningClockMovesTheSlotOnTheHourAndResetsAtMidnight) {
    PlayerPrefs::setInt("player_vip", 1);  // 12:00 is a VIP box
    tide::RefPtr<FreeGold> panel = open(at(13, 59, 58));
    // Taken two seconds before the hour, so that the reset at midnight further down has a stored
    // flag to clear.
    panel->lingqu(panel->box(6));
    ASSERT_FALSE(panel->box(6)->isEnabled());
    // Each call moves the panel's clock on by one second: this one reaches 13:59:59, where the
    // slot must still be 6.
    panel->updateJishi(1);
    EXPECT_EQ(panel->getCurrentSlot(), 6);
    panel->updateJishi(1);  // 14:00:00
    EXPECT_EQ(panel->getCurrentSlot(), 7);
    // The hour stays at 14 during these ticks. A panel that moved on at every tick of an even hour
    // would run past slot 7.
    for (int i = 0; i < 5; ++i) panel->updateJishi(1);
    EXPECT_EQ(panel->getCurrentSlot(), 7) << "only the tick that changes the hour moves it";
    // The arrow travels to its new box over some frames, so its place is checked after 40 of them.
    driver.step(40);
    EXPECT_NEAR(panel->getArrow()->getPositionX(), panel->boxPositions[7].x, 0.01f);

    PlayerPrefs::setInt("weixin_fen_1", 1);
    // The clock is put at the last second of the day by hand instead of ticking through ten hours.
    // The slot has to be set along with it, as 23 belongs to slot 11.
    panel->clockHour = 23;
    panel->clockMinute = 59;
    panel->clockSecond = 59;
    panel->currentSlot = 11;
    panel->updateJishi(1);
    EXPECT_EQ(panel->getCurrentSlot(), 0);
    for (int s = 0; s < 12; ++s) EXPECT_TRUE(panel->box(s)->isEnabled()) << s;
    // Key 7 is box 6, the one taken at the start.
    EXPECT_EQ(PlayerPrefs::getInt("zd_jiangli_7"), 0);
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_1"), 0);
    EXPECT_TRUE(panel->shareButton(0)->isEnabled());
}

// The panel's clock crosses midnight of UTC+8 by itself: the boxes and shares open again and their
// reset times move a day on, so reopening the panel after midnight clears nothing taken since.
TEST_F(FreeGoldTest, MidnightOnThePanelsClockMovesTheResetTimesADayOn) {
    PlayerPrefs::setInt("player_vip", 1);
    tide::RefPtr<FreeGold> panel = open(at(23, 59, 59));
    // On opening, both reset times are set to the coming midnight, here one second away.
    EXPECT_EQ(PlayerPrefs::getInt("zd_jiangli_time"), kMidnightUtc8 + 86400);
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_time"), kMidnightUtc8 + 86400);
    panel->updateJishi(1);  // 00:00:00 of the next day
    ASSERT_EQ(panel->getCurrentSlot(), 0);
    // The tick at midnight has to move the stored times as well as clear the flags. Were they left
    // at the midnight just passed, the next opening would find them overdue and clear what was
    // taken after it.
    EXPECT_EQ(PlayerPrefs::getInt("zd_jiangli_time"), kMidnightUtc8 + 2 * 86400);
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_time"), kMidnightUtc8 + 2 * 86400);
    panel->lingqu(panel->box(0));
    // The payload is the share target as a C string. The cast is needed because the event carries
    // a non-const pointer; "1" belongs to share button 0.
    director()->getEventDispatcher()->dispatchCustomEvent(GameEvents::FGFENXIANG,
                                                          const_cast<char*>("1"));
    // One payment from the box and one from the share.
    ASSERT_EQ(coins.size(), 2u);
    panel->exit();

    // 00:30 of the next day lies past the old reset time and before the new one, so the flags
    // survive only if the time was moved.
    panel = open(at(0, 30, 0) + 86400);
    EXPECT_FALSE(panel->box(0)->isEnabled()) << "the box taken after midnight stays taken";
    EXPECT_FALSE(panel->shareButton(0)->isEnabled());
    panel->lingqu(panel->box(0));
    EXPECT_EQ(coins.size(), 2u) << "and pays once";
}

// The day is UTC+8's, and a reset time far ahead means the clock was set back.
TEST_F(FreeGoldTest, TheBoxesResetByTheUtc8DayAndAClockSetBack) {
    const int now = at(20, 0, 0);  // 12:00 UTC: the UTC day ends 4 hours after UTC+8's
    // Both limits are strict: a time equal to now, or exactly two days ahead, leaves the flags
    // alone, and one second beyond either clears them.
    const struct {
        const char* label;
        int due;
        bool reset;
    } cases[] = {
        {"due a second ago", now - 1, true},
        {"due now", now, false},
        {"due at the coming midnight", kMidnightUtc8 + 86400, false},
        {"due two days ahead", now + 2 * 86400, false},
        {"due more than two days ahead", now + 2 * 86400 + 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The times and flags are written before the panel opens, since opening is when they are
        // compared with the clock. Boxes and shares get the same time because they follow the same
        // rule.
        PlayerPrefs::setInt("zd_jiangli_time", c.due);
        PlayerPrefs::setInt("weixin_fen_time", c.due);
        PlayerPrefs::setInt("zd_jiangli_11", 1);  // the 20:00 box, taken
        PlayerPrefs::setInt("weixin_fen_2", 1);
        tide::RefPtr<FreeGold> panel = open(now);
        EXPECT_EQ(panel->box(10)->isEnabled(), c.reset);
        EXPECT_EQ(panel->shareButton(1)->isEnabled(), c.reset);
        // A reset also sets the next time to the coming midnight; without one the stored value
        // stays as it was, even when it equals now.
        EXPECT_EQ(PlayerPrefs::getInt("zd_jiangli_time"), c.reset ? kMidnightUtc8 + 86400 : c.due);
        EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_time"), c.reset ? kMidnightUtc8 + 86400 : c.due);
        panel->exit();
    }
}

TEST_F(FreeGoldTest, SharesPayOncePerTargetADay) {
    tide::RefPtr<FreeGold> panel = open(at(10, 0, 0));
    // Three reports for two targets: each target pays 1000 coins and 50 diamonds the first time
    // and nothing when repeated.
    for (const char* target : {"1", "1", "2"}) {
        director()->getEventDispatcher()->dispatchCustomEvent(GameEvents::FGFENXIANG,
                                                              const_cast<char*>(target));
    }
    EXPECT_EQ(coins, (std::vector<int>{1000, 1000})) << "the repeated first target pays nothing";
    EXPECT_EQ(diamonds, (std::vector<int>{50, 50}));
    EXPECT_FALSE(panel->shareButton(0)->isEnabled());
    EXPECT_FALSE(panel->shareButton(1)->isEnabled());
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_1"), 1);
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_2"), 1);
    panel->exit();
    // The panel is still held by the reference here, so the silence must come from exit() ending
    // its listening and not from the panel being destroyed.
    director()->getEventDispatcher()->dispatchCustomEvent(GameEvents::FGFENXIANG,
                                                          const_cast<char*>("1"));
    EXPECT_EQ(coins.size(), 2u) << "a closed panel hears nothing";
}

// The desktop makes no share: the page offers no reward (no amount, no coin or diamond), and
// its buttons, pressed on any day, say where sharing works and pay nothing.
TEST_F(FreeGoldTest, TheSharePageOffersNoRewardAndItsButtonsPayNothing) {
    // The currency and digit pictures are registered so that a reward on the page could be drawn
    // at all; with no pictures their absence would prove nothing.
    deepshot::test::addBlankFrame("common_jinbi.png", 40, 40);
    deepshot::test::addBlankFrame("common_zhuanshi.png", 40, 40);
    deepshot::test::addBlankPicture("img/style_num_5.png", 360, 44);
    tide::RefPtr<FreeGold> panel = open(at(10, 0, 0));
    std::vector<tide::LabelAtlas*> amounts;
    collect(panel->pageShare, &amounts);
    EXPECT_TRUE(amounts.empty());
    std::vector<tide::Sprite*> pictures;
    collect(panel->pageShare, &pictures);
    // An empty page would pass the loop below without a single comparison.
    ASSERT_FALSE(pictures.empty());
    for (const char* currency : {"common_jinbi.png", "common_zhuanshi.png"}) {
        tide::SpriteFrame* frame =
            tide::SpriteFrameCache::getInstance()->getSpriteFrameByName(currency);
        ASSERT_NE(frame, nullptr);
        for (tide::Sprite* picture : pictures) EXPECT_FALSE(picture->isFrameDisplayed(frame));
    }
    // Button 0 is pressed twice to show that a press does not use it up.
    for (int i : {0, 1, 0}) {
        panel->shareButton(i)->activate();
        driver.step(2);
        ASSERT_EQ(notices(panel.get()).size(), 1u) << i;
        EXPECT_EQ(notices(panel.get())[0]->lineLabel->getString(), "Share on the phone");
        // Taken away by hand so that the next pass again counts one notice.
        notices(panel.get())[0]->removeFromParent();
        EXPECT_TRUE(panel->shareButton(i)->isEnabled());
    }
    EXPECT_TRUE(coins.empty());
    EXPECT_TRUE(diamonds.empty());
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_1"), 0);
    EXPECT_EQ(PlayerPrefs::getInt("weixin_fen_2"), 0);
}

// With the flag set, one of the three tabs is left out. The second remaining tab must still lead
// to page 2, so the gap must not shift the pages.
TEST_F(FreeGoldTest, TheRatingTabNeedsTheLoginFlagClear) {
    for (bool flag : {false, true}) {
        StaticFunc::dengluFlag = flag;
        tide::RefPtr<FreeGold> panel = open(at(10, 0, 0));
        std::vector<tide::MenuItem*> tabs;
        collect(panel->getTabs(), &tabs);
        EXPECT_EQ(tabs.size(), flag ? 2u : 3u);
        panel->select(tabs[1]);
        EXPECT_TRUE(panel->page(2)->isVisible());
        EXPECT_FALSE(panel->page(1)->isVisible());
        panel->exit();
    }
}

TEST_F(FreeGoldTest, TheRatingIsOwedOnlyWhenTheStorePageOpened) {
    struct Case {
        const char* url;
        bool opens;
        int flag;
    };
    for (const Case& c : std::vector<Case>{{"", true, 0},
                                           {"https://store.example/deepshot", false, 0},
                                           {"https://store.example/deepshot", true, 1}}) {
        // Cleared in each pass, so the value read after the press comes from that press.
        PlayerPrefs::setInt("deng_flag", 0);
        tide::Settings::getInstance()->set("store_page_url", c.url);
        // The opener is a plain function pointer, which a capturing lambda cannot be turned into.
        // A static needs no capture, and it is assigned separately because its initialisation
        // would run just once.
        static bool opens;
        opens = c.opens;
        FreeGold::openStorePage = [](const std::string&) { return opens; };
        tide::RefPtr<FreeGold> panel = open(at(10, 0, 0));
        std::vector<tide::MenuItem*> buttons;
        collect(panel->page(3), &buttons);
        ASSERT_EQ(buttons.size(), 1u);
        buttons[0]->activate();
        EXPECT_EQ(PlayerPrefs::getInt("deng_flag"), c.flag) << c.url << " " << c.opens;
        // The last two rows differ only in whether the opener reports success: on failure the
        // panel stays and nothing is owed, on success it closes and deng_flag becomes 1.
        EXPECT_EQ(panel->getParent() != nullptr, c.flag == 0) << "it closes once the page opened";
        // A successful press has already closed the panel, so exit() is called just for the ones
        // still open.
        if (panel->getParent()) panel->exit();
    }
}

}  // namespace
