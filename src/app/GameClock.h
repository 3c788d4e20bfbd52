#pragma once

// The one clock the game reads "now" from (seconds since the epoch). Tests fake it to step over
// long stretches such as the ten minutes after which a suspended match is over. A run may drive
// it by frame time instead of the wall clock (headless runs, the `clock` setting, replays), so
// that the day boundaries and timers it meets are the same whenever and however fast it runs.
class GameClock {
  public:
    static int now();

    // From now on now() starts at `seconds` and moves only with tick(), by whole seconds of the
    // frame time ticked so far.
    static void runOnFrameTime(int seconds);
    static bool runsOnFrameTime();
    // One frame's time; nothing unless the clock runs on frame time.
    static void tick(double seconds);

    // From now on now() returns `seconds` until advanced, faked again or restored (frame time no
    // longer moves it).
    static void fake(int seconds);
    static void advance(int seconds);
    static void useSystemClock();

    // The first UTC midnight after `seconds` (seconds since the epoch): the daily resets.
    static int nextMidnight(int seconds);

    // The daily rewards count their days in UTC+8, from UTC seconds in 64 bits, so the device's
    // time zone never moves a day. The first midnight of UTC+8 after `seconds` (one second
    // later at 23:59:59, a whole day later at 00:00:00).
    static int nextMidnightUtc8(int seconds);
    // The time of day in UTC+8 at `seconds`.
    static void timeOfDayUtc8(int seconds, int* hour, int* minute, int* second);
    // A stored due or reset time has come: it is before `now`, or more than kSetBackLimit ahead
    // of it, which only a clock set back after the time was stored can make.
    static bool duePassed(int due, int now);
    static constexpr int kSetBackLimit = 172800;
};
