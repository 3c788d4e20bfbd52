// StaticFunc's VIP levels: the player's, from the recharge total, and a simulated opponent's.
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"

namespace {

// Recharge total needed for levels 1..6.
constexpr int kVipThresholds[6] = {3, 30, 75, 150, 300, 750};

}  // namespace

int StaticFunc::calVipLevel() {
    if (PlayerPrefs::getInt("player_vip") == 0) return 0;
    const int total = getInstance()->getFileData("wflei.txt");
    int level = 0;
    while (level < 6 && total >= kVipThresholds[level]) ++level;
    return level;
}

int StaticFunc::randVipLevel() {
    const float x = Random::fraction() * 100;
    if (x < 60) return 1;
    if (x < 80) return 2;
    if (x < 90) return 3;
    if (x < 95) return 4;
    if (x < 99) return 5;
    return 6;
}
