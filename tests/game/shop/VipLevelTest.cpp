/*
 * Checks the VIP level worked out from the stored VIP flag and recharge total, the badge level
 * that goes with it, and the spread of randomly drawn levels.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "support/GameFixture.h"

namespace {

class VipLevelTest : public GameTest {};

TEST_F(VipLevelTest, ThePlayersLevelFollowsTheRechargeTotalOnlyForAVip) {
    struct Case {
        int vip, total, level;
    };
    // Every threshold (3, 30, 75, 150, 300, 750) from one below.
    const Case cases[] = {{0, 5000, 0}, {1, 0, 0},   {1, 2, 0},    {1, 3, 1},   {1, 29, 1},
                          {1, 30, 2},   {1, 74, 2},  {1, 75, 3},   {1, 149, 3}, {1, 150, 4},
                          {1, 299, 4},  {1, 300, 5}, {1, 749, 5},  {1, 750, 6}, {1, 99999, 6}};
    for (const Case& c : cases) {
        PlayerPrefs::setInt("player_vip", c.vip);
        StaticFunc::getInstance()->setFileData("wflei.txt", c.total);
        EXPECT_EQ(StaticFunc::calVipLevel(), c.level) << c.vip << " " << c.total;
        // The badge level bottoms out at 1, so a player at level 0 gets the same badge level as
        // one at level 1.
        EXPECT_EQ(HallBase::badgeVipLevel(), c.level < 1 ? 1 : c.level);
    }
}

TEST_F(VipLevelTest, RandomLevelsFollowTheirShares) {
    Random::seed(9);
    std::map<int, int> seen;
    const int n = 20000;
    for (int i = 0; i < n; ++i) seen[StaticFunc::randVipLevel()] += 1;
    // Both ends are read before the loop below, since seen[level] inserts a zero for a missing
    // key. They also prove that level 6 was drawn, which a share of 0.01 with a tolerance of 0.015
    // would not.
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 6);
    const double shares[6] = {0.60, 0.20, 0.10, 0.05, 0.04, 0.01};
    for (int level = 1; level <= 6; ++level) {
        EXPECT_NEAR(seen[level] / double(n), shares[level - 1], 0.015) << level;
    }
}

}  // namespace
