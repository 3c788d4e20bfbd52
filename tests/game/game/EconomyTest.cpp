#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "fish/FishArchive.h"
#include "game/GameScene.h"
#include "game/PlayStats.h"
#include "support/GameFixture.h"
#include "tide/base/Log.h"
#include "tide/resources/FileUtils.h"

namespace {

// The whole game with the generated pack, played by the built-in player for several minutes of
// game time: every coin is accounted for by what the shots cost, the catches paid, the level-up
// bonuses and what the hall credited (the redeem code's gift).
class EconomyTest : public GameTest {
  protected:
    EconomyTest() {
        tide::FileUtils::getInstance()->setSearchPaths({DEEPSHOT_ASSETS_DIR});
        tide::setLogSink([](const std::string&) {});
        PlayStats::reset();
    }
    ~EconomyTest() override {
        Autoplay::stop();
        tide::setLogSink(nullptr);
    }
};

TEST_F(EconomyTest, LongAutoplayRunLosesNoCoin) {
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 11;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    int visits = 0;
    bool inRoom = false;
    for (int frame = 0; frame < 60 * 150; ++frame) {
        driver.step();
        const bool nowInRoom = deepshot::test::runningLayer<GameScene>(director()) != nullptr;
        visits += nowInRoom && !inRoom;
        inRoom = nowInRoom;
    }
    const PlayStats& stats = PlayStats::current();
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_GE(visits, 3) << "the player leaves the room and comes back";
    EXPECT_GT(stats.shots, 300);
    EXPECT_GT(stats.catches, 50);
    EXPECT_GT(stats.fishSpawned, 100);
    ASSERT_GE(stats.coinsStart, 0);
    EXPECT_EQ(stats.redeemed, 1) << "the built-in code on the second hall visit";
    EXPECT_EQ(stats.credited, 2000) << "its gift, through the hall's coin event";
    EXPECT_EQ(coins, stats.coinsStart - stats.spent + stats.won + stats.bonus + stats.credited)
        << Autoplay::statsLine() << " bonus=" << stats.bonus;
}

// A value file holding more than an int reads as the largest int; play from there must neither
// wrap into a debt on the first catch nor leave the range.
TEST_F(EconomyTest, AWalletReadAtTheIntLimitStaysThereThroughPlay) {
    PlayerPrefs::setInt("firstdenglu", 1);
    PlayerPrefs::flush();
    ASSERT_TRUE(
        tide::FileUtils::getInstance()->writeStringToFile("99999999999", data.file("quzer.txt")));
    StaticFunc::getInstance()->reloadValueFiles();
    CommandLineOptions options;
    options.autoplay = true;
    options.seed = 5;
    AppDelegate app(options);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    int lowest = INT_MAX;
    for (int frame = 0; frame < 60 * 45; ++frame) {
        driver.step();
        lowest = std::min(lowest, StaticFunc::getInstance()->getFileData("quzer.txt"));
    }
    const PlayStats& stats = PlayStats::current();
    EXPECT_GT(stats.catches, 5) << Autoplay::statsLine();
    EXPECT_EQ(stats.coinsStart, INT_MAX);
    EXPECT_GE(lowest, INT_MAX - stats.spent) << "the balance never wrapped";
    const int coins = StaticFunc::getInstance()->getFileData("quzer.txt");
    EXPECT_GT(coins, 0);
    EXPECT_GE(coins, INT_MAX - stats.spent);
    EXPECT_NE(Autoplay::statsLine().find("coins_end=" + std::to_string(coins)), std::string::npos);
}

}  // namespace
