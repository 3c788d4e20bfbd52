// A headless run is a function of its seed, its clock and its data directory: the machine's speed
// and the hour it runs at change nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

using deepshot::test::ChildProcess;

namespace {

// The game headless on `dataDir`, with a home of its own below it; returns the stats line.
std::string statsLine(const std::string& dataDir, const std::vector<std::string>& arguments) {
    std::vector<std::string> argv = {"/usr/bin/env",
                                     "HOME=" + dataDir + "home",
                                     "XDG_CONFIG_HOME=" + dataDir + "config",
                                     "XDG_STATE_HOME=" + dataDir + "state",
                                     DEEPSHOT_GAME_BINARY,
                                     "--headless",
                                     "--stats",
                                     std::string("--assets=") + DEEPSHOT_ASSETS_DIR,
                                     "--data-dir=" + dataDir + "data"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string output;
    EXPECT_EQ(ChildProcess::run(argv, &output, "", 600), 0) << output;
    const size_t at = output.rfind("stats: ");
    return at == std::string::npos ? output : output.substr(at, output.find('\n', at) - at);
}

// A preference the run stored, read from the store's file; -1 when absent.
long long storedPreference(const std::string& dataDir, const std::string& key) {
    sqlite3* db = nullptr;
    long long value = -1;
    const std::string path = dataDir + "data/preferences.sqlite";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &query,
                               nullptr) == SQLITE_OK) {
            sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(query) == SQLITE_ROW) value = sqlite3_column_int64(query, 0);
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return value;
}

}  // namespace

TEST(ReproducibleRunTest, TheSameSeededRunGivesTheSameStatsLine) {
    deepshot::test::TempDataDir first, second;
    const std::vector<std::string> run = {"--autoplay", "--seconds=40", "--seed=7"};
    const std::string line = statsLine(first.path(), run);
    ASSERT_EQ(line.rfind("stats: frames=2400 ", 0), 0u) << line;
    EXPECT_EQ(statsLine(second.path(), run), line);
}

TEST(ReproducibleRunTest, TheClockOptionPlacesTheDailyRewardsDay) {
    // 2026-06-01 23:59:00 in UTC+8, where the login reward counts its days: the reward claimed
    // in the first run is due again at the next minute, and not before.
    constexpr long long kBeforeMidnight = 1780329540;
    deepshot::test::TempDataDir dir;
    const auto playAt = [&](long long clock) {
        statsLine(dir.path(),
                  {"--autoplay", "--seconds=30", "--seed=3", "--clock=" + std::to_string(clock)});
        return storedPreference(dir.path(), "LoginDays");
    };
    EXPECT_EQ(playAt(kBeforeMidnight), 1);
    EXPECT_EQ(storedPreference(dir.path(), "prevTime"), kBeforeMidnight + 60);
    EXPECT_EQ(playAt(kBeforeMidnight + 15), 1);  // the same day: nothing offered
    EXPECT_EQ(playAt(kBeforeMidnight + 200), 2);  // the next day
    EXPECT_EQ(storedPreference(dir.path(), "prevTime"), kBeforeMidnight + 60 + 86400);
}
