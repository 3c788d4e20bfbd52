/*
 * Fills the opponents' shared integer records with random avatar, name and VIP numbers, writing
 * straight into the arrays.
 */
#include "hall/HallOpponents.h"

#include "app/Random.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"

namespace HallOpponents {

namespace {

float rnd() {
    return Random::uniform01();
}

}  // namespace

void drawAvatar(int* record) {
    // The factor 7.99 keeps the result at 8 or less: a draw of 0.999 gives 8.98, cut to 8.
    record[1] = static_cast<int>(rnd() * 7.99f + 1);
}

void drawNames() {
    for (int* record : {HallBase::robot1, HallBase::robot2, HallBase::robot3}) {
        record[2] = static_cast<int>(rnd() * 2999.99f + 1);
    }
    // h is 0 to 89 and picks one record per third; that record then gets a special name with
    // probability 0.4, so at most one of the three has one.
    const int h = static_cast<int>(rnd() * 90);
    int* special = nullptr;
    if (h < 30) {
        if (rnd() < 0.4f) special = HallBase::robot1;
    } else if (h <= 59) {
        if (rnd() < 0.4f) special = HallBase::robot2;
    } else if (rnd() < 0.4f) {
        special = HallBase::robot3;
    }
    if (special) special[2] = static_cast<int>(rnd() * 218 + 1);
}

void maybeDrawVip(int* record) {
    if (rnd() > 0.6f) record[3] = StaticFunc::randVipLevel();
}

}  // namespace HallOpponents
