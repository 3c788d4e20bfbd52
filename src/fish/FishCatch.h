#pragma once

#include <string>

#include "app/Random.h"

// Everything a catch chance depends on. The game reads it from the play scene, the value files and
// the preferences at the moment of the shot (FishCatch::currentInputs); the balance lab sets it
// by hand. Both then ask FishCatch::chanceFor, so the two cannot drift apart.
struct CatchInputs {
    int mode = 0;    // 0 single room, 1 match, 2 duel
    int period = 1;  // the fish layer's period 1..3 (single rooms)
    int kind = 0;
    int spawnKind = 0;  // the kind the fish was placed as; it picks the rate index
    int seat = 4;       // 4 is the local player
    float cannonValue = 1;
    bool doubleTime = false;
    bool novice = false;  // the novice period of the first room
    int coins = 0;        // the player's coins
    // The player's chances sent by the game-data server for this match or duel, or null while
    // the built-in table holds.
    const float* serverRates = nullptr;
    // What the double-time fish also depends on.
    float pool = 0;             // the prize pool before this attempt adds to it
    int doubleTimesInRoom = 0;  // double times started in this room
    bool firstNovice = false;   // the beginner marker is still at 1
    int room = 0;
    int vipLevel = 0;
    float highestCannon = 0;  // the room's highest cannon value
};

// The catch decision: one draw against a chance in percent taken from fixed tables by play mode,
// fish, cannon value, period and seat, adjusted by the double-time prize pool, the novice period
// and the player's wealth; and the side effects that belong to the moment of a catch.
class FishCatch {
  public:
    static constexpr int kRates = 33;
    static const float periodRates[3][kRates];
    static const float modeRates[kRates];
    static const int fishValues[kRates];

    // The rate index 0..32 of a spawn kind (or, for the payout, of a kind).
    static int rateIndex(int kind);

    // Whether the fish of `kind` (placed as `spawnKind`) is caught by a shot of `seat` with a
    // cannon of value `cannonValue`, `period` being the fish layer's period 1..3. Draws R first,
    // then the chance; caught when the chance is strictly above R.
    static bool ifCatchJ(int kind, int spawnKind, int seat, float cannonValue, int period);
    // The chance in percent of a catch under `in`. `freshDraw` is asked (at most once) for the
    // fraction that decides whether a rich player's big cannon is damped.
    static float chanceFor(const CatchInputs& in, float (*freshDraw)() = &Random::fraction);
    // The inputs of a shot as the game stands now.
    static CatchInputs currentInputs(int kind, int spawnKind, int seat, float cannonValue,
                                     int period);
    // The draw R of an attempt, in percent.
    static float drawPercent() { return Random::fraction() * 100; }
    // Whether a chance catches at the draw R: only when strictly above it.
    static bool caughtAt(float chance, float r) { return chance > r; }
    // One attempt: R is drawn first, then `chanceOf(R)` gives the chance.
    template <typename ChanceOf>
    static bool attempt(ChanceOf chanceOf) {
        const float r = drawPercent();
        return caughtAt(chanceOf(r), r);
    }

    // The chance of a shot in the running game (chanceFor of currentInputs), with the prize-pool
    // bookkeeping the attempt does on the way.
    static float catchChance(int kind, int spawnKind, int seat, float cannonValue, int period,
                             float drawn = 0);
    // The effects of a catch: prize pool and double time, death sound, end of a boss.
    static void onCaught(int kind, int spawnKind, float cannonValue);

    // A test seam: told of every catch that paid (the fish's kind, the cannon value, the payout,
    // the seat); nobody by default.
    static void (*paidObserver)(int kind, float cannonValue, int payout, int seat);

    // Where ifCatchJ takes its chance from: catchChance unless replaced (the play tests make
    // catches certain or impossible through it).
    static float (*chanceSource)(int kind, int spawnKind, int seat, float cannonValue, int period,
                                 float drawn);

    // The VIP level of the player (the low-coin help depends on it): StaticFunc::calVipLevel
    // unless a test replaces it.
    static int (*vipLevel)();

    // Applies a reply of the game-data server's probability tables: '%'-terminated fields of at
    // most 9 characters each (longer ones are cut), read up to the first zero byte. Returns
    // whether the reply was complete.
    static bool applyServerTables(const std::string& body);
};
