#pragma once

// The one random helper of the game's rules.
//
// Two generators stand behind it, as on the original platform:
// - the C library's 48-bit generator (Rand48: lrand48's recurrence and srand48's seeding, so the
//   same sequence), which the fish tables, the spawners and most rules draw from through
//   fraction() and pickIndex();
// - the engine's uniform generator (uniform01(), uniform()), used where a rule asks for "the
//   engine's uniform random value".
// Both are seeded from the clock on first use; seed() makes every draw reproducible (tests and
// the --seed option).

#include <cstdint>
#include <functional>

// The 48-bit linear congruential generator of the C library's drand48 family, as a value. It is
// ours rather than libc's so that a draw is a few inlined instructions: the balance lab makes
// billions of them through the game's own catch.
class Rand48 {
  public:
    constexpr Rand48() = default;
    // As srand48: the low 32 bits of `value` become the high 32 bits of the state.
    constexpr void seed(long value) {
        _state = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(value)) << 16) | 0x330E;
    }
    // As lrand48: the next value, 0 .. 2^31 - 1.
    constexpr long next() {
        _state = (_state * 0x5DEECE66DULL + 0xB) & ((std::uint64_t(1) << 48) - 1);
        return static_cast<long>(_state >> 17);
    }

  private:
    std::uint64_t _state = 0x330E;  // srand48(0)
};

class Random {
  public:
    // r = raw() x 2^-31, computed in 32-bit float. Because the conversion to float rounds,
    // r can reach 1.0 for the very largest draws; the rules that use it are written for that.
    static float fraction() { return static_cast<float>(raw()) * (1.0f / 2147483648.0f); }

    // The random element of n candidates: integer part of (fraction() x n - 0.001), computed in
    // 64-bit float. Always a valid index for n > 0 (a draw of 0 truncates toward zero to 0, a
    // draw of 1.0 gives n - 1); -1 when there are no candidates.
    static int pickIndex(int n);

    // The engine's uniform value in [0, 1), never 1.
    static float uniform01();
    // The engine's uniform value in [a, b).
    static float uniform(float a, float b);

    // The raw 48-bit generator's next value (0 .. 2^31 - 1), for rules that scale it themselves.
    static long raw() {
        if (!_shared.seeded) seedWithTime();
        return _shared.rawSource ? _shared.rawSource() : _shared.generator.next();
    }

    // Seeds both generators (the 48-bit one as srand48 would, and the engine generator) from one
    // value.
    static void seed(long value);
    // Seeds both generators from the current time, as the game does at start.
    static void seedWithTime();

    // A test seam: every draw comes from `source` until it is cleared with nullptr, so a test can
    // hold a rule at the edges of its ranges: raw() and fraction() take its values as they are,
    // uniform01() and uniform() the top 24 of their 31 bits.
    static void setRawSource(std::function<long()> source);

  private:
    struct Shared {
        Rand48 generator;
        bool seeded = false;
        std::function<long()> rawSource;
    };
    static Shared _shared;
};

// In the header so that raw() and fraction() inline into the loops that draw them.
inline Random::Shared Random::_shared;
