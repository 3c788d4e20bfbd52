#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "support/GameFixture.h"

namespace {

TEST(WalletTest, SumsStopAtBothIntLimits) {
    struct Case {
        int balance;
        long long delta;
        int expected;
    };
    const Case cases[] = {
        {5, -3, 2},
        {INT_MAX - 1, 1, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MAX, -1, INT_MAX - 1},
        {INT_MIN + 1, -1, INT_MIN},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {INT_MIN, 1, INT_MIN + 1},
        {0, LLONG_MAX, INT_MAX},
        {0, LLONG_MIN, INT_MIN},
        {INT_MIN, LLONG_MAX, INT_MAX},
        {INT_MAX, LLONG_MIN, INT_MIN},
        // Sums that would leave 64 bits if the delta were added as it comes.
        {1, LLONG_MAX, INT_MAX},
        {INT_MAX, LLONG_MAX, INT_MAX},
        {-1, LLONG_MIN, INT_MIN},
        {INT_MIN, LLONG_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Wallet::addClamped(c.balance, c.delta), c.expected)
            << c.balance << " + " << c.delta;
    }
}

class WalletFileTest : public GameTest {};

// The balances that only the shop and the hall move, and the ones the play scene moves, all
// through one value-file step.
TEST_F(WalletFileTest, EveryBalanceFileSaturatesAndStoresTheResult) {
    StaticFunc* files = StaticFunc::getInstance();
    for (const char* name :
         {"quzer.txt", "quzopl.txt", "gameExp.txt", "double_chi.txt", "wflei.txt"}) {
        // INT_MAX - 2 + 648 would pass the limit by 646.
        files->setFileData(name, INT_MAX - 2);
        EXPECT_EQ(Wallet::addToFile(name, 648), INT_MAX) << name;
        EXPECT_EQ(files->getFileData(name), INT_MAX) << name;
        files->setFileData(name, INT_MIN + 2);
        EXPECT_EQ(Wallet::addToFile(name, -648), INT_MIN) << name;
        EXPECT_EQ(files->getFileData(name), INT_MIN) << name;
        // Starts from the INT_MIN stored by the previous step, so a saturated balance can still
        // move back.
        EXPECT_EQ(Wallet::addToFile(name, 10), INT_MIN + 10) << name;
    }
}

}  // namespace
