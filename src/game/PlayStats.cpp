#include "game/PlayStats.h"

PlayStats& PlayStats::current() {
    static PlayStats stats;
    return stats;
}

void PlayStats::reset() {
    current() = PlayStats();
}
