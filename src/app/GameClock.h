#pragma once

// The one clock the game reads "now" from (seconds since the epoch). Tests fake it to step over
// long stretches such as the ten minutes after which a suspended match is over.
class GameClock {
  public:
    static int now();

    // From now on now() returns `seconds` until advanced, faked again or restored.
    static void fake(int seconds);
    static void advance(int seconds);
    static void useSystemClock();

    // The first UTC midnight after `seconds` (seconds since the epoch): the daily resets.
    static int nextMidnight(int seconds);
};
