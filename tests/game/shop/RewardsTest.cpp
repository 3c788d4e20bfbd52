/*
 * Checks the clock arithmetic behind the day boundary and the two reward panels that pay coins and
 * diamonds. The plain tests call GameClock directly. The fixture tests open a LoginReward or
 * OnlineReward under a shared parent node, step some frames, claim, and then compare recorded
 * events, stored preferences and counter files. A daily claim is judged by the time at the press
 * against the stored prevTime, so both must be in place before the button is tapped.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "app/GameClock.h"
#include "app/GameEvents.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/GameScene.h"
#include "shop/Gongxi.h"
#include "shop/LoginReward.h"
#include "shop/OnlineReward.h"
#include "support/LoopbackHttpServer.h"
#include "tide/core/EventCustom.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using deepshot::test::collect;

namespace {

// 2026-12-24 00:00:00 in UTC+8.
constexpr int kMidnightUtc8 = 1798041600;

class RewardsTest : public PanelTest {
  protected:
    RewardsTest() {
        messages({{"denglu_success", "%d coins and %d diamonds"},
                  {"denglu_yiling", "Already collected"},
                  {"check_order_13", "Network error"},
                  {"ZaiXianLingJiang", "Online: %d coins, %d diamonds"}});
        deepshot::test::addBlankFrame("common_bg_style_1.png", 900, 500);
        deepshot::test::addBlankFrame("common_lq.png", 120, 50);
        deepshot::test::addBlankPicture("img/style_num_4.png", 240, 37);
        // Both wallet events land in `events` as name and number, such as "HALLFRESHCOIN 500", in
        // the order they were sent; the tests compare that list whole.
        record({GameEvents::HALLFRESHCOIN, GameEvents::HALLFRESHDIAMOND});
    }

    // Returns a counted reference, so a test can still ask the pop-up for its parent after a claim
    // has taken it off the tree. The 30 frames let it settle before anything is pressed.
    tide::RefPtr<LoginReward> openDaily(int day) {
        tide::RefPtr<LoginReward> reward(LoginReward::create(day));
        parent->addChild(reward.get(), 1000);
        driver.step(30);
        return reward;
    }
    // Goes through a real touch at the button's centre, converted from the item's own space to
    // world space, so a covered or disabled button would show up as a failed claim.
    void press(tide::MenuItem* item) {
        const tide::Size s = item->getContentSize();
        driver.tap(item->convertToWorldSpace(tide::Vec2(s.width / 2, s.height / 2)));
        driver.step();
    }
    // The level is set through two stored values, the player_vip flag and the running total in
    // wflei.txt: level 2 is flag 1 with total 30. `level` indexes the table below and must lie in
    // 0 to 6.
    void setVip(int level) {
        static const int totals[7] = {0, 3, 30, 75, 150, 300, 750};
        PlayerPrefs::setInt("player_vip", level > 0 ? 1 : 0);
        StaticFunc::getInstance()->setFileData("wflei.txt", totals[level]);
    }
    std::vector<Gongxi*> notices() { return found<Gongxi>(parent); }
};

TEST(RewardDays, TheNextMidnightOfUtc8IsTheSameInEveryTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied before the first setenv, which may invalidate the text getenv returned. From then on
    // `saved` serves just to tell whether TZ was set at all, so that an unset variable is unset
    // again.
    const std::string before = saved ? saved : "";
    for (const char* zone : {"UTC", "America/Los_Angeles", "Asia/Kathmandu"}) {
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(GameClock::nextMidnightUtc8(kMidnightUtc8 - 1), kMidnightUtc8) << zone;
        // A time exactly on midnight belongs to the new day, so the answer is the following
        // midnight and not the same second.
        EXPECT_EQ(GameClock::nextMidnightUtc8(kMidnightUtc8), kMidnightUtc8 + 86400) << zone;
        int h = 0, m = 0, s = 0;
        // 13 hours and 5 minutes past midnight must read 13:05:00, packed below into the single
        // number 130500.
        GameClock::timeOfDayUtc8(kMidnightUtc8 + 13 * 3600 + 5 * 60, &h, &m, &s);
        EXPECT_EQ(h * 10000 + m * 100 + s, 130500) << zone;
    }
    if (saved)
        setenv("TZ", before.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    EXPECT_EQ(GameClock::nextMidnightUtc8(2147483000), 2147483647) << "held at the int limit";
    // -28800 is midnight in UTC+8 at the start of 1970. One second earlier the day count is
    // negative, where C++ division rounds towards zero; a plain division would land one day late.
    EXPECT_EQ(GameClock::nextMidnightUtc8(-28801), -28800) << "before 1970 too";
}

TEST(RewardDays, ADueTimeFarAheadMeansTheClockWasSetBack) {
    struct Case {
        int due, now;
        bool passed;
    };
    // A due time has passed when it lies before now, or more than 172800 seconds (two days) ahead.
    // With now at 1000, due 173800 still waits and 173801 counts as passed. In the last row now +
    // 172800 would not fit an int, although the due time is just 647 seconds away.
    for (const Case& c : std::vector<Case>{{999, 1000, true},
                                           {1000, 1000, false},
                                           {1000 + 172800, 1000, false},
                                           {1000 + 172801, 1000, true},
                                           {2147483647, 2147483000, false}}) {
        EXPECT_EQ(GameClock::duePassed(c.due, c.now), c.passed) << c.due << " at " << c.now;
    }
}

TEST_F(RewardsTest, TheDailyClaimPaysByDayAndVipLevel) {
    struct Case {
        int vip, day, coins, diamonds;
        int serverTime;  // the server's reply
        int prevTime;    // the next midnight of UTC+8 after it
    };
    // Coins are day x 500 x (VIP level + 1) and diamonds are day x 20, whatever the level. For
    // level 2 on day 7 that is 7 x 500 x 3 = 10500 coins and 140 diamonds.
    const std::vector<Case> cases = {
        {0, 1, 500, 20, kMidnightUtc8 - 1, kMidnightUtc8},  // 23:59:59: one second later
        {2, 7, 10500, 140, kMidnightUtc8 - 1, kMidnightUtc8},
        {1, 3, 3000, 60, kMidnightUtc8 - 1, kMidnightUtc8},
        // At 00:00:00 the day has just begun: the next reward is a whole day away, not now.
        {3, 2, 4000, 40, kMidnightUtc8, kMidnightUtc8 + 86400},
        {6, 4, 14000, 80, kMidnightUtc8 + 1, kMidnightUtc8 + 86400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.vip) + "/" + std::to_string(c.day));
        events.clear();
        setVip(c.vip);
        // Each room starts with a used count of 3, so the zeros expected after the claim prove
        // that it reset all twelve.
        for (int room = 1; room <= 12; ++room)
            PlayerPrefs::setInt("shuangbei_times_" + std::to_string(room), 3);
        tide::RefPtr<LoginReward> reward = openDaily(c.day);
        StaticFunc::nowTime = c.serverTime;
        press(reward->claimButton());
        EXPECT_EQ(events,
                  (std::vector<std::string>{"HALLFRESHCOIN " + std::to_string(c.coins),
                                            "HALLFRESHDIAMOND " + std::to_string(c.diamonds)}));
        EXPECT_EQ(PlayerPrefs::getInt("LoginDays"), c.day);
        EXPECT_EQ(PlayerPrefs::getInt("prevTime"), c.prevTime);
        for (int room = 1; room <= 12; ++room)
            EXPECT_EQ(PlayerPrefs::getInt("shuangbei_times_" + std::to_string(room)), 0);
        EXPECT_EQ(reward->getParent(), nullptr);
        // Without this the next round would find a reward already paid for the same day, and its
        // claim would be refused.
        PlayerPrefs::setInt("prevTime", 0);
    }
}

TEST_F(RewardsTest, RefusedClaimsStoreNothing) {
    // A game-data server is set (its time query finds nothing), so no server time is no time.
    deepshot::test::LoopbackHttpServer timeless;
    tide::Settings::getInstance()->set(tide::Settings::kGameDataServer, timeless.baseUrl());
    struct Case {
        const char* what;
        int serverTime, prevTime;
    };
    // The first two rows fail for want of a usable time, the last two because prevTime is still
    // ahead: by 100 seconds, and by 86400, which is inside the two days that duePassed accepts as
    // a real wait.
    const std::vector<Case> cases = {
        {"no server time yet", 0, 0},
        {"a reply of 9999 is no time", 9999, 0},
        {"paid today: the device clock ran ahead", kMidnightUtc8 - 100, kMidnightUtc8},
        {"paid today, due a whole day ahead", kMidnightUtc8, kMidnightUtc8 + 86400},
    };
    for (const Case& c : cases) {
        events.clear();
        // These values differ from what a claim for day 3 would write (3, a new midnight, 0), so
        // any write by a refused claim is seen.
        PlayerPrefs::setInt("LoginDays", 2);
        PlayerPrefs::setInt("prevTime", c.prevTime);
        PlayerPrefs::setInt("shuangbei_times_4", 3);
        tide::RefPtr<LoginReward> reward = openDaily(3);
        StaticFunc::nowTime = c.serverTime;
        press(reward->claimButton());
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_EQ(PlayerPrefs::getInt("LoginDays"), 2) << c.what;
        EXPECT_EQ(PlayerPrefs::getInt("prevTime"), c.prevTime) << c.what;
        EXPECT_EQ(PlayerPrefs::getInt("shuangbei_times_4"), 3) << c.what;
        EXPECT_EQ(reward->getParent(), nullptr) << c.what << ": it goes all the same";
        // Has to stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(notices().empty()) << c.what;
        EXPECT_EQ(notices().back()->getKind(), 2) << c.what;
    }
    // The same stored due time as in the last refused row, now one second in the past: the
    // refusals left nothing behind that blocks a later claim.
    PlayerPrefs::setInt("prevTime", kMidnightUtc8 + 86400);
    tide::RefPtr<LoginReward> reward = openDaily(3);
    StaticFunc::nowTime = kMidnightUtc8 + 86400 + 1;
    press(reward->claimButton());
    EXPECT_EQ(events.size(), 2u) << "a day later it pays";
    tide::Settings::getInstance()->reset();
}

// Without a game-data server a claim goes by the device clock at the press, not by the time the
// pop-up opened: pressed a second after midnight, the next reward is due at the next midnight.
TEST_F(RewardsTest, WithoutAServerAClaimReadsTheClockWhenPressed) {
    // Opens one second before midnight and is pressed one second after it. A time kept from the
    // opening would store kMidnightUtc8 as the next due time.
    GameClock::fake(kMidnightUtc8 - 1);
    tide::RefPtr<LoginReward> reward = openDaily(2);
    GameClock::advance(2);
    press(reward->claimButton());
    EXPECT_EQ(events, (std::vector<std::string>{"HALLFRESHCOIN 1000", "HALLFRESHDIAMOND 40"}));
    EXPECT_EQ(PlayerPrefs::getInt("prevTime"), kMidnightUtc8 + 86400);
}

TEST_F(RewardsTest, TheDailyCardsShowTheCycle) {
    setVip(1);
    tide::RefPtr<LoginReward> reward = openDaily(4);
    driver.step(30);  // every card has come in
    for (int i = 0; i < 7; ++i) {
        tide::Sprite* card = reward->card(i);
        EXPECT_TRUE(card->isVisible()) << i;
        // Day 4 is offered, and cards count from 0, so cards 0 to 2 are the collected days and
        // card 3 is the offered one.
        const bool grey = card->getColor() == tide::Color3B(127, 127, 127);
        EXPECT_EQ(grey, i < 3) << "days before the offered one are collected: card " << i;
        std::vector<tide::LabelAtlas*> labels;
        // The checks below rely on the order in which the labels are collected: coins, diamonds,
        // day. At VIP level 1 the coins are doubled, hence 1000 a day.
        collect(card, &labels);
        ASSERT_EQ(labels.size(), 3u);
        EXPECT_EQ(labels[0]->getString(), std::to_string((i + 1) * 1000)) << i;
        EXPECT_EQ(labels[1]->getString(), std::to_string((i + 1) * 20)) << i;
        EXPECT_EQ(labels[2]->getString(), std::to_string(i + 1)) << "the day, from 1";
    }
    const float offered = reward->card(3)->getPositionY();
    const float later = reward->card(5)->getPositionY();
    driver.step(60);
    EXPECT_GT(reward->card(3)->getPositionY(), offered + 10) << "the offered day bobs";
    EXPECT_EQ(reward->card(5)->getPositionY(), later);
}

TEST_F(RewardsTest, TheOnlineRewardPaysTheOfferedLevelOnce) {
    GameScene::cGameType = 0;
    const struct {
        int level, coins, diamonds;
    } cases[] = {{1, 200, 20}, {2, 500, 50}, {3, 1000, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The counters are cleared for every level, so the sums below are exactly one payment.
        StaticFunc::getInstance()->setFileData("quzer.txt", 0);
        StaticFunc::getInstance()->setFileData("quzopl.txt", 0);
        GameScene::lingjiangflag = false;
        OnlineReward* reward = OnlineReward::create(c.level);
        parent->addChild(reward, 2100);
        driver.step(20);
        const std::vector<tide::MenuItemSprite*>& claims = reward->claimButtons();
        ASSERT_EQ(claims.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            // Three buttons are built, but just the one at index level - 1 can be pressed.
            EXPECT_EQ(claims[static_cast<size_t>(i)]->isEnabled(), i + 1 == c.level) << i;
        }
        // Taken before the claim, because the panel leaves its parent within the 30 frames below,
        // and `claims` refers to a vector inside it.
        tide::RefPtr<OnlineReward> keep(reward);
        reward->buyYuBi();
        // The second call stands for a double press; the counters must still hold a single
        // payment.
        reward->buyYuBi();
        EXPECT_FALSE(claims[static_cast<size_t>(c.level - 1)]->isEnabled())
            << "the first press disables the buttons";
        EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), c.coins);
        EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzopl.txt"), c.diamonds);
        EXPECT_TRUE(GameScene::lingjiangflag);
        driver.step(30);
        EXPECT_EQ(reward->getParent(), nullptr);
    }
}

TEST_F(RewardsTest, ClosingTheOnlineRewardPaysNothing) {
    GameScene::lingjiangflag = false;
    tide::RefPtr<OnlineReward> reward(OnlineReward::create(2));
    parent->addChild(reward.get(), 2100);
    driver.step(20);
    reward->exit();
    // Claims while the panel may still be closing: once exit() has run, the claim must neither pay
    // nor raise lingjiangflag.
    reward->buyYuBi();
    driver.step(30);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"), 0);
    EXPECT_FALSE(GameScene::lingjiangflag);
    EXPECT_EQ(reward->getParent(), nullptr);
}

}  // namespace
