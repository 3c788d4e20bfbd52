// The real game with an asset folder that holds nothing: every picture, sheet and sound is
// missing, and each way to play must still run to its end (a match and a duel to their paid
// results) without a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <sys/stat.h>

#include "support/ChildProcess.h"
#include "support/TempDataDir.h"

using deepshot::test::ChildProcess;

namespace {

// The number after " name=" on the stats line, or -2 when it is not there.
long long statsField(const std::string& output, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(output, match, std::regex(" " + name + "=(-?[0-9]+)"))) return -2;
    return std::stoll(match[1]);
}

TEST(EmptyPackTest, EveryRoutePlaysToItsEndWithoutAnyAsset) {
    struct Route {
        const char* name;
        const char* paidField;  // a field that counts the route's own results, 1 when reached
    };
    // The game's log goes beside its data, not to the user's own state folder.
    const char* state = std::getenv("XDG_STATE_HOME");
    const std::string savedState = state ? state : "";
    for (const Route& route : {Route{"single", nullptr}, Route{"match", "matches"},
                               Route{"duel", "duels"}}) {
        SCOPED_TRACE(route.name);
        deepshot::test::TempDataDir data;
        const std::string pack = data.file("empty-pack");
        ASSERT_EQ(mkdir(pack.c_str(), 0700), 0);
        {
            // Enough coins for the duel route's room.
            std::FILE* coins = std::fopen(data.file("quzer.txt").c_str(), "w");
            ASSERT_NE(coins, nullptr);
            std::fputs("60000", coins);
            std::fclose(coins);
        }
        setenv("XDG_STATE_HOME", data.file("state").c_str(), 1);
        std::string output;
        const int status = ChildProcess::run(
            {DEEPSHOT_GAME_BINARY, "--headless", "--autoplay-route", route.name, "--seconds",
             "700", "--stats", "--seed", "1", "--mute", "--data-dir", data.path(), "--assets",
             pack},
            &output, "", 240);
        EXPECT_EQ(status, 0) << output.substr(output.size() > 4000 ? output.size() - 4000 : 0);
        EXPECT_GE(statsField(output, "coins_start"), 0) << "a room was entered";
        if (route.paidField) EXPECT_EQ(statsField(output, route.paidField), 1);
    }
    if (state) {
        setenv("XDG_STATE_HOME", savedState.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
}

}  // namespace
