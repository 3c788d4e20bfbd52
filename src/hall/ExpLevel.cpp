/*
 * Turns a running total of experience into a level by paying for the levels one after another from
 * the table.
 */
#include "hall/ExpLevel.h"

namespace ExpLevel {

namespace {
constexpr long long kNeed[kLevels] = {
    100,      200,       400,       1000,      4000,    6000,     8000,     10000,    30000,
    42420,    56160,     71940,     90480,     112500,  138720,   169860,   206640,   300000,
    600000,   716040,    849120,    1000680,   1172160, 1365000,  1580640,  1820520,  2086080,
    2378760,  2700000,   3051240,   3433920,   3849480, 4299360,  4785000,  5307840,  5869320,
    6470880,  7113960,   7800000,   8530440,   9306720, 10130280, 11002560, 18000000, 31498400,
    51498400, 121498400, 241498400, 1207492000};
}  // namespace

long long need(int level) {
    return level >= 1 && level <= kLevels ? kNeed[level - 1] : 0;
}

// A total equal to a level's need completes that level. With 250, level 1 takes 100, the remaining
// 150 is less than the 200 of level 2, so the result is level 2 at 0.75; with exactly 100 it is
// level 2 at 0.
Progress walk(long long total) {
    Progress p;
    long long rest = total < 0 ? 0 : total;
    for (int level = 1; level <= kLevels; ++level) {
        if (rest < kNeed[level - 1]) {
            p.level = level;
            p.fraction = static_cast<float>(static_cast<double>(rest) / kNeed[level - 1]);
            return p;
        }
        rest -= kNeed[level - 1];
    }
    p.level = kLevels;
    p.beyond = true;
    return p;
}

}  // namespace ExpLevel
