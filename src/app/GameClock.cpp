#include "app/GameClock.h"

#include <ctime>

namespace {
bool faked = false;
int fakedNow = 0;
}  // namespace

int GameClock::now() {
    if (faked) return fakedNow;
    return static_cast<int>(std::time(nullptr));
}

void GameClock::fake(int seconds) {
    faked = true;
    fakedNow = seconds;
}

void GameClock::advance(int seconds) {
    if (!faked) fake(now());
    fakedNow += seconds;
}

void GameClock::useSystemClock() {
    faked = false;
}

int GameClock::nextMidnight(int seconds) {
    constexpr long long kDay = 86400;
    const long long s = seconds;
    const long long day = s >= 0 ? s / kDay : (s - kDay + 1) / kDay;
    const long long next = (day + 1) * kDay;
    return next > 2147483647LL ? 2147483647 : static_cast<int>(next);
}
