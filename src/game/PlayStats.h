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
    // Account and server: logins that replaced the progress, accounts created (registered or
    // random), redemptions credited, newer announcements stored, and the coins the hall's coin
    // event applied since the first play scene (gifts, redeem codes, rewards).
    int64_t logins = 0;
    int64_t registrations = 0;
    int64_t redeemed = 0;
    int64_t announcements = 0;
    int64_t credited = 0;

    static PlayStats& current();
    static void reset();
};
