#pragma once

#include <cstdint>

// Figures of a play session, counted where they happen: the shots the player fired, the coins
// they cost, the coins caught fish paid, the level-up bonuses, the catches, the fish spawned, the
// purchases credited and the coins credited outside a catch (purchases, rewards, gifts: all that
// the hall's coin event applies and the shop and rewards pay in a room) since coinsStart.
// The --stats line and the economy checks read them.
struct PlayStats {
    int64_t shots = 0;
    int64_t catches = 0;
    int64_t spent = 0;
    int64_t won = 0;
    int64_t bonus = 0;
    int64_t fishSpawned = 0;
    int64_t purchases = 0;
    int64_t credited = 0;
    // The player's coins when the first play scene of the run was built (-1 before).
    int64_t coinsStart = -1;

    static PlayStats& current();
    static void reset();
};
