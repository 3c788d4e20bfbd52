/*
 * Looks up the cannon limits of the single rooms and the net sizes by level in the game's message
 * table. The asset directory joins the search path and GameData is purged before the first lookup.
 */
#include "balance/GameFacts.h"

#include <cstdio>

#include "data/GameData.h"
#include "tide/resources/FileUtils.h"

namespace {

int number(const char* format, int n) {
    char key[48];
    std::snprintf(key, sizeof(key), format, n);
    return GameData::sharedGameData()->intFromKey(key);
}

// The multiplier of a room's cannon number (1..20), as the station reads it.
int multiplier(int cannon) {
    return cannon >= 1 && cannon <= 20 ? number("bljs_rate_%d", cannon) : 0;
}

}  // namespace

GameFacts GameFacts::read(const std::string& assetsDir) {
    GameFacts facts;
    tide::FileUtils::getInstance()->addSearchPath(assetsDir, true);
    GameData::purge();
    // Cannon 1 serves as the probe: a multiplier of 0 means no usable table, and both lists stay
    // empty.
    if (multiplier(1) == 0) return facts;
    for (int room = 1; room <= 12; ++room) {
        // Two lookups each: the room's key gives a cannon number, and that number gives the
        // multiplier, or 0 outside 1..20.
        facts.singleRooms.push_back({multiplier(number("boss_low_odd_%d", room)),
                                     multiplier(number("boss_high_%d", room))});
    }
    for (int level = 1; level <= 5; ++level) {
        facts.netFish.push_back(number("fwp_fish_num_%d", level));
    }
    return facts;
}
