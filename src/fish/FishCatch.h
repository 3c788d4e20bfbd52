#pragma once

#include <string>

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
    // The chance in percent, with the prize-pool bookkeeping the draw does on the way.
    static float catchChance(int kind, int spawnKind, int seat, float cannonValue, int period,
                             float drawn = 0);
    // The effects of a catch: prize pool and double time, death sound, end of a boss.
    static void onCaught(int kind, int spawnKind, float cannonValue);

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
