#pragma once

#include <cstdint>

// Figures of a play session, counted where they happen: the shots the player fired, the coins
// they cost, the coins caught fish paid, the level-up bonuses, the catches and the fish spawned.
// The --stats line and the economy checks read them.
struct PlayStats {
    int64_t shots = 0;
    int64_t catches = 0;
    int64_t spent = 0;
    int64_t won = 0;
    int64_t bonus = 0;
    int64_t fishSpawned = 0;
    // The player's coins when the first play scene of the run was built (-1 before).
    int64_t coinsStart = -1;
    // Matches whose results were paid, the last one's rank (0 none) and the coins matches paid
    // outside catches (first-match reward, rank reward, wheel).
    int64_t matches = 0;
    int64_t matchRank = 0;
    int64_t matchCoins = 0;

    static PlayStats& current();
    static void reset();
};
