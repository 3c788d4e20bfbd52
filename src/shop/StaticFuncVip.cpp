// The VIP levels of StaticFunc: the player's level by the recharge total, a robot's by a draw.
#include "app/Random.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"

int StaticFunc::vipLevelForTotal(int total) {
    int level = 0;
    while (level < 6 && total >= kVipThresholds[level]) ++level;
    return level;
}

int StaticFunc::calVipLevel() {
    if (PlayerPrefs::getInt("player_vip") == 0) return 0;
    return vipLevelForTotal(getInstance()->getFileData("wflei.txt"));
}

int StaticFunc::vipLevelForRoll(double percent) {
    static const double kUpTo[5] = {60, 80, 90, 95, 99};
    int level = 1;
    while (level <= 5 && percent >= kUpTo[level - 1]) ++level;
    return level;
}

int StaticFunc::randVipLevel() {
    return vipLevelForRoll(static_cast<double>(Random::fraction()) * 100.0);
}
