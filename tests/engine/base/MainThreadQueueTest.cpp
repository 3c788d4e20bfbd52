/*
 * Checks when MainThreadQueue runs completions, both in real time and at a set pace. A test takes
 * a ticket with expect(), posts a closure against it and drains; the closures append to `ran`,
 * which shows when and in what order they ran.
 */
#include "tide/base/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using tide::MainThreadQueue;

namespace {

struct PacedQueue : ::testing::Test {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    void TearDown() override { queue.setPaceFrames(0); }
};

}  // namespace

TEST_F(PacedQueue, RealTimeRunsACompletionAtTheFirstDrainAfterItArrives) {
    const auto ticket = queue.expect();
    queue.drain();  // nothing has arrived: nothing waits
    EXPECT_TRUE(ran.empty());
    queue.post(ticket, [this] { ran.push_back("reply"); });
    queue.drain();
    EXPECT_EQ(ran, std::vector<std::string>{"reply"});
    EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(PacedQueue, PacedHoldsAnEarlyCompletionUntilItsDrain) {
    queue.setPaceFrames(3);
    const auto ticket = queue.expect();
    queue.post(ticket, [this] { ran.push_back("load"); });
    queue.drain();
    queue.drain();
    EXPECT_TRUE(ran.empty());
    // At a pace of 3 the first two drains hold the completion back although it has already
    // arrived, and the third runs it.
    queue.drain();
    EXPECT_EQ(ran, std::vector<std::string>{"load"});
}

TEST_F(PacedQueue, PacedWaitsForALateCompletionAndKeepsTicketOrder) {
    queue.setPaceFrames(1);
    const auto first = queue.expect();
    const auto second = queue.expect();
    // Posted before `first` has arrived: the order of the tickets decides, so this one has to
    // wait.
    queue.post(second, [this] { ran.push_back("second"); });
    std::thread worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        queue.post(first, [this] { ran.push_back("first"); });
    });
    queue.drain();  // due now: waits for the worker
    worker.join();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}
