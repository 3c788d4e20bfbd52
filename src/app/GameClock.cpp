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
