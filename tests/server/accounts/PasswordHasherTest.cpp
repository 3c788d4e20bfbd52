/*
 * Checks password hashing and the limit on how many callers may hash at once. A Turn holds one
 * slot for as long as it lives, and hash and verify need a slot too, so the second test fills the
 * slots with Turns and watches what further callers get.
 */
#include "server/accounts/PasswordHasher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

using deepshot::server::HashingBusy;
using deepshot::server::PasswordHasher;

TEST(PasswordHasherTest, AHashVerifiesItsPasswordOnly) {
    PasswordHasher hasher(PasswordHasher::minimum());
    const std::string hash = hasher.hash("secret12");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_TRUE(hasher.verify(hash, "secret12"));
    EXPECT_FALSE(hasher.verify(hash, "secret13"));
    EXPECT_FALSE(hasher.needsRehash(hash));
}

TEST(PasswordHasherTest, TurnsTakeSlotsAndCallersPastTheQueueAreRefused) {
    // Two slots, and room for one waiting caller.
    PasswordHasher hasher(PasswordHasher::minimum(), 2, 1);
    EXPECT_EQ(hasher.freeSlots(), 2u);
    std::optional<PasswordHasher::Turn> first(std::in_place, hasher);
    EXPECT_EQ(hasher.freeSlots(), 1u);
    std::optional<PasswordHasher::Turn> second(std::in_place, hasher);
    EXPECT_EQ(hasher.freeSlots(), 0u);

    // A third caller waits for a slot; a fourth finds the queue full.
    std::atomic<bool> hashed{false}, done{false};
    // The checks up to the join are EXPECTs on purpose: an ASSERT would return with the thread
    // still joinable, and its destructor would end the program.
    std::thread waiter([&] {
        hashed = !hasher.hash("secret12").empty();
        done = true;
    });
    while (hasher.waiting() == 0 && !done) std::this_thread::yield();
    EXPECT_FALSE(done) << "the third caller found a free slot";
    EXPECT_THROW(PasswordHasher::Turn{hasher}, HashingBusy);
    EXPECT_THROW(hasher.verify("$argon2id$x", "secret12"), HashingBusy);
    EXPECT_EQ(hasher.waiting(), 1u) << "the refused callers did not queue";

    // This frees the slot the waiter is blocked on; joining first would hang.
    first.reset();
    waiter.join();
    EXPECT_TRUE(hashed);
    second.reset();
    EXPECT_EQ(hasher.freeSlots(), 2u) << "every slot is given back";
    EXPECT_EQ(hasher.waiting(), 0u);
}

}  // namespace
