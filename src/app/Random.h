#pragma once

// The one random helper of the game's rules.
//
// Two generators stand behind it, as on the original platform:
// - the C library's 48-bit generator (lrand48), which the fish tables, the spawners and most
//   rules draw from through fraction() and pickIndex();
// - the engine's uniform generator (uniform01(), uniform()), used where a rule asks for "the
//   engine's uniform random value".
// Both are seeded from the clock on first use; seed() makes every draw reproducible (tests and
// the --seed option).

#include <functional>

class Random {
  public:
    // r = lrand48() x 2^-31, computed in 32-bit float. Because the conversion to float rounds,
    // r can reach 1.0 for the very largest draws; the rules that use it are written for that.
    static float fraction();

    // The random element of n candidates: integer part of (fraction() x n - 0.001), computed in
    // 64-bit float. Always a valid index for n > 0 (a draw of 0 truncates toward zero to 0, a
    // draw of 1.0 gives n - 1); -1 when there are no candidates.
    static int pickIndex(int n);

    // The engine's uniform value in [0, 1), never 1.
    static float uniform01();
    // The engine's uniform value in [a, b).
    static float uniform(float a, float b);

    // The raw 48-bit generator's next value (0 .. 2^31 - 1), for rules that scale it themselves.
    static long raw();

    // Seeds both generators (srand48 and the engine generator) from one value.
    static void seed(long value);
    // Seeds both generators from the current time, as the game does at start.
    static void seedWithTime();

    // A test seam: every draw comes from `source` until it is cleared with nullptr, so a test can
    // hold a rule at the edges of its ranges: raw() and fraction() take its values as they are,
    // uniform01() and uniform() the top 24 of their 31 bits.
    static void setRawSource(std::function<long()> source);
};
