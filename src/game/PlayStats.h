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
    // Skills paid for, double times started, daily mission levels paid, rooms won by boss
    // missions, multipliers unlocked (unlock screen or plus button), skill-cannon upgrades.
    int64_t skills = 0;
    int64_t doubleTimes = 0;
    int64_t missions = 0;
    int64_t roomsUnlocked = 0;
    int64_t unlocks = 0;
    int64_t upgrades = 0;
    // The player's diamonds at the first hall or play scene of the run (-1 before), and every
    // diamond the wallet took or credited since.
    int64_t diamondsStart = -1;
    int64_t diamondsSpent = 0;
    int64_t diamondsWon = 0;
    // Account and server: logins that replaced the progress, accounts created (registered or
    // random), redemptions credited, newer announcements stored.
    int64_t logins = 0;
    int64_t registrations = 0;
    int64_t redeemed = 0;
    int64_t announcements = 0;
    // Matches whose results were paid, the last one's rank (0 none) and the coins matches paid
    // outside catches (first-match reward, rank reward, wheel).
    int64_t matches = 0;
    int64_t matchRank = 0;
    int64_t matchCoins = 0;
    // Duels whose results were paid, those won, the stakes the player paid, the victory coins.
    int64_t duels = 0;
    int64_t duelsWon = 0;
    int64_t duelStakes = 0;
    int64_t duelCoins = 0;
    // The area nets and laser beams the player was charged for, and the fish they tried (each
    // costs one multiplier more than its fish: a net that tried k fish was charged k + 1).
    int64_t skillNets = 0;
    int64_t skillFish = 0;

    static PlayStats& current();
    static void reset();
    // Counts a change of the player's diamonds from `before` to `after` as spent or won.
    static void countDiamonds(int64_t before, int64_t after);
    // Notes the diamonds of the run's first hall or play scene.
    static void noteDiamondsStart(int64_t diamonds);
};
