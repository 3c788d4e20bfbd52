/*
 * Supplies the game's time in whole seconds from the system clock, a fixed faked value, or a faked
 * value that tick() moves. The mode is held in statics shared by the whole process. The day
 * helpers only calculate from the seconds they are given.
 */
#include "app/GameClock.h"

#include <ctime>

namespace {
bool faked = false;
int fakedNow = 0;
bool onFrameTime = false;
int frameTimeStart = 0;
// Keeps fractions between ticks: frames of 1/60 s, each truncated alone, would never move the
// clock.
double frameTimeElapsed = 0;
}  // namespace

int GameClock::now() {
    if (faked) return fakedNow;
    return static_cast<int>(std::time(nullptr));
}

void GameClock::runOnFrameTime(int seconds) {
    faked = true;
    fakedNow = frameTimeStart = seconds;
    frameTimeElapsed = 0;
    onFrameTime = true;
}

bool GameClock::runsOnFrameTime() {
    return onFrameTime;
}

void GameClock::tick(double seconds) {
    if (!onFrameTime || !(seconds > 0)) return;
    frameTimeElapsed += seconds;
    const long long t = frameTimeStart + static_cast<long long>(frameTimeElapsed);
    fakedNow = t > 2147483647LL ? 2147483647 : static_cast<int>(t);
}

void GameClock::fake(int seconds) {
    faked = true;
    fakedNow = seconds;
    onFrameTime = false;
}

void GameClock::advance(int seconds) {
    if (!faked) fake(now());
    fakedNow += seconds;
    // tick() recomputes fakedNow from the start, so without this the next tick would undo the
    // advance.
    frameTimeStart += seconds;
}

void GameClock::useSystemClock() {
    faked = false;
    onFrameTime = false;
}

int GameClock::nextMidnight(int seconds) {
    constexpr long long kDay = 86400;
    const long long s = seconds;
    // Rounds down below zero too: -1 gives -86400 / 86400 = -1, so the next midnight is 0.
    const long long day = s >= 0 ? s / kDay : (s - kDay + 1) / kDay;
    const long long next = (day + 1) * kDay;
    return next > 2147483647LL ? 2147483647 : static_cast<int>(next);
}

namespace {
constexpr long long kDay = 86400;
constexpr long long kUtc8 = 8 * 3600;

// Seconds since midnight of UTC+8, 0..86399, for any `seconds` (negative too).
long long secondsOfDayUtc8(long long seconds) {
    return ((seconds + kUtc8) % kDay + kDay) % kDay;
}
}  // namespace

int GameClock::nextMidnightUtc8(int seconds) {
    // At 57600 (midnight in UTC+8) the time of day is 0, giving 144000; at 57599 it is 86399,
    // giving 57600.
    const long long next = static_cast<long long>(seconds) + kDay - secondsOfDayUtc8(seconds);
    return next > 2147483647LL ? 2147483647 : static_cast<int>(next);
}

void GameClock::timeOfDayUtc8(int seconds, int* hour, int* minute, int* second) {
    const long long s = secondsOfDayUtc8(seconds);
    *hour = static_cast<int>(s / 3600);
    *minute = static_cast<int>(s / 60 % 60);
    *second = static_cast<int>(s % 60);
}

bool GameClock::duePassed(int due, int now) {
    return due < now || static_cast<long long>(due) > static_cast<long long>(now) + kSetBackLimit;
}
