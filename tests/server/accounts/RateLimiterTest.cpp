/*
 * Checks a limiter that allows a number of events per key within a sliding window, and the
 * function that turns a client address into such a key. The tests pass the time in as a plain
 * number, so they need no sleeping and can hit the exact edge of a window. take records an event
 * if there is room, allowed only asks, and giveBack removes an event again.
 */
#include "server/accounts/RateLimiter.h"

#include <gtest/gtest.h>

namespace {

using deepshot::server::addressKey;
using deepshot::server::RateLimiter;

TEST(RateLimiterTest, ARefusedAttemptDoesNotExtendItsRefusal) {
    RateLimiter limiter(2, 10);
    EXPECT_TRUE(limiter.take("a", 100));
    EXPECT_TRUE(limiter.take("a", 103));
    EXPECT_FALSE(limiter.take("a", 104));
    EXPECT_FALSE(limiter.take("a", 109)) << "the first event is still in the window";
    EXPECT_FALSE(limiter.allowed("a", 109));
    // An event counts while it is less than 10 old: at 109 the one from 100 is 9 old and blocks,
    // at 110 it is 10 old and gone.
    EXPECT_TRUE(limiter.take("a", 110)) << "the first event aged out; the refusals never counted";
    EXPECT_FALSE(limiter.take("a", 112)) << "103 and 110 are in the window";
    EXPECT_TRUE(limiter.take("a", 113));
    EXPECT_TRUE(limiter.take("b", 113)) << "keys are apart";
}

TEST(RateLimiterTest, AGivenBackEventNoLongerCounts) {
    RateLimiter limiter(1, 10);
    ASSERT_TRUE(limiter.take("a", 0));
    limiter.giveBack("a");
    EXPECT_TRUE(limiter.allowed("a", 1));
    EXPECT_TRUE(limiter.take("a", 1));
    EXPECT_FALSE(limiter.take("a", 2));
    limiter.giveBack("nobody");  // nothing to give back: no effect
    // Only "a" is in the table; giving back for an unknown key did not create an entry.
    EXPECT_EQ(limiter.size(), 1u);
}

TEST(RateLimiterTest, KeysWhoseEventsAgedOutAreForgotten) {
    RateLimiter limiter(3, 60);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(limiter.take("k" + std::to_string(i), 1000));
    EXPECT_EQ(limiter.size(), 100u);
    ASSERT_TRUE(limiter.take("k0", 1059));
    EXPECT_EQ(limiter.size(), 100u) << "still in their window";
    // At 1060 the events from 1000 are exactly 60 old. Taking for one key clears out the others:
    // 99 keys go, and k0 stays for its second event at 1059.
    ASSERT_TRUE(limiter.take("late", 1060));
    EXPECT_EQ(limiter.size(), 2u) << "k0 (1059) and late remain";
}

TEST(RateLimiterTest, TheTableHoldsAtMostItsCapDroppingTheLeastRecentlyUsed) {
    RateLimiter limiter(1, 600, 3);
    ASSERT_TRUE(limiter.take("a", 0));
    ASSERT_TRUE(limiter.take("b", 1));
    ASSERT_TRUE(limiter.take("c", 2));
    // A refused take records no event but still counts as a use when the table picks the key to
    // drop.
    EXPECT_FALSE(limiter.take("a", 3)) << "a is used again: now the most recent";
    EXPECT_TRUE(limiter.take("d", 4));
    EXPECT_EQ(limiter.size(), 3u);
    // The event of "b" at 1 is well inside the 600 window, so it is allowed again only because its
    // entry was dropped.
    EXPECT_TRUE(limiter.allowed("b", 5)) << "b was the least recently used and went";
    EXPECT_FALSE(limiter.allowed("a", 5));
    EXPECT_FALSE(limiter.allowed("c", 5));
    EXPECT_FALSE(limiter.allowed("d", 5));
}

TEST(RateLimiterTest, AnIpv6HostIsLimitedByItsSlash64) {
    // An IPv4 address mapped into IPv6 shares its key with the plain form, other IPv6 addresses
    // are cut to their first 64 bits, and text that is no address is its own key.
    const std::pair<const char*, const char*> cases[] = {
        {"192.0.2.7", "192.0.2.7"},
        {"::ffff:192.0.2.7", "192.0.2.7"},
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
        {"::1", "::/64"},
        {"not an address", "not an address"},
    };
    for (const auto& [address, key] : cases) EXPECT_EQ(addressKey(address), key) << address;
}

}  // namespace
