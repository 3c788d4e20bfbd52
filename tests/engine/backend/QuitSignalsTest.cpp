/*
 * Raises SIGTERM and SIGINT for real, in the test process and in child processes, to pin down that
 * the first signal is only recorded and the second kills.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "tide/backend/QuitSignals.h"

using tide::QuitSignals;

namespace {

TEST(QuitSignalsTest, TheFirstSignalOfEitherKindAsksAndLeavesBothToTheirDefault) {
    for (int first : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(first);
        QuitSignals signals;
        // The second pass needs this 0 too: a new QuitSignals must not report the SIGTERM recorded
        // in the first.
        EXPECT_EQ(QuitSignals::received(), 0);
        std::raise(first);
        EXPECT_EQ(QuitSignals::received(), first) << "the process lives on to end its run";
        for (int other : {SIGINT, SIGTERM}) {
            struct sigaction now {};
            sigaction(other, nullptr, &now);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << other;
        }
    }
}

TEST(QuitSignalsDeathTest, ASecondSignalOfTheOtherKindEndsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Reaching exit(0) would mean the second signal was survived, and KilledBySignal rejects a
    // normal exit.
    EXPECT_EXIT(
        {
            QuitSignals signals;
            std::raise(SIGTERM);
            std::raise(SIGINT);
            std::exit(0);
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_EXIT(
        {
            QuitSignals signals;
            std::raise(SIGINT);
            std::raise(SIGTERM);
            std::exit(0);
        },
        testing::KilledBySignal(SIGTERM), "");
}

}  // namespace
