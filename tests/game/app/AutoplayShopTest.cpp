/*
 * Runs the built-in player for a fixed stretch of game time and then compares the saved
 * preferences and value files with the PlayStats totals. A test chooses the store setting first,
 * calls run, and checks afterwards. The application is gone by then, so the checks read only
 * static and stored state.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/PlayStats.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"
#include "tide/services/Settings.h"

namespace {

// The built-in player with the generated pack for 150 game seconds, with and without the
// desktop's test store: what it buys, and every coin accounted for.
class AutoplayShopTest : public GameTest {
  protected:
    AutoplayShopTest() {
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        tide::setLogSink([](const std::string&) {});
        PlayStats::reset();
    }
    ~AutoplayShopTest() override {
        Autoplay::stop();
        tide::setLogSink(nullptr);
        // Takes back the "store" setting, which would otherwise carry over into the test that
        // expects no purchases.
        tide::Settings::getInstance()->reset();
    }
    void run() {
        CommandLineOptions options;
        options.autoplay = true;
        options.seed = 3;
        AppDelegate app(options);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // At 60 frames a second this is 9000 frames.
        driver.step(60 * 150);
    }
    void expectEveryCoinAccountedFor() {
        const PlayStats& p = PlayStats::current();
        // The stored coins must equal what the counters add up to. For example, a start of 2000
        // with 500 spent, 300 won, 100 bonus and 1000 credited must leave 2900; a purchase
        // credited twice to the balance but counted once would break the equation.
        EXPECT_EQ(StaticFunc::getInstance()->getFileData("quzer.txt"),
                  p.coinsStart - p.spent + p.won + p.bonus + p.credited)
            << Autoplay::statsLine();
    }
};

TEST_F(AutoplayShopTest, TheTestStoresPurchasesAreCreditedOnce) {
    tide::Settings::getInstance()->set("store", "sandbox");
    run();
    EXPECT_EQ(PlayStats::current().purchases, 4) << Autoplay::statsLine();
    EXPECT_EQ(PlayerPrefs::getInt("yiyuangoumai"), 1) << "the starter pack, after one failure";
    EXPECT_EQ(PlayerPrefs::getInt("shouchong_1"), 1) << "item 0 with its bonus";
    EXPECT_EQ(PlayerPrefs::getInt("shouchong_7"), 1) << "item 6 from the room";
    EXPECT_EQ(PlayerPrefs::getInt("player_vip"), 1);
    EXPECT_EQ(StaticFunc::getInstance()->getFileData("wflei.txt"), 1 + 1 + 1 + 3);
    // A lower bound of 428000 coins, the sum of the three amounts.
    EXPECT_GE(PlayStats::current().credited, 100000 + 78000 + 250000);
    expectEveryCoinAccountedFor();
}

TEST_F(AutoplayShopTest, WithoutAStoreNothingIsBought) {
    run();
    EXPECT_EQ(PlayStats::current().purchases, 0) << Autoplay::statsLine();
    EXPECT_EQ(PlayerPrefs::getInt("player_vip"), 0);
    EXPECT_GT(PlayerPrefs::getInt("LoginDays"), 0) << "the daily reward was claimed";
    expectEveryCoinAccountedFor();
}

}  // namespace
