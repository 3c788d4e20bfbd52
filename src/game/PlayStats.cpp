/*
 * Keeps one set of counters for the whole process, created on first use; a reset also makes both
 * start balances -1, so they can be noted again.
 */
#include "game/PlayStats.h"

PlayStats& PlayStats::current() {
    static PlayStats stats;
    return stats;
}

void PlayStats::reset() {
    current() = PlayStats();
}

void PlayStats::countDiamonds(int64_t before, int64_t after) {
    if (after < before) current().diamondsSpent += before - after;
    if (after > before) current().diamondsWon += after - before;
}

void PlayStats::noteDiamondsStart(int64_t diamonds) {
    if (current().diamondsStart < 0) current().diamondsStart = diamonds;
}
