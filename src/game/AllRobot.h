#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One entrant of a match's simulated field.
struct MyStruct {
    std::string name;
    int64_t score = 0;
    int shotsPerTick = 0;  // chance draws per leaderboard tick
    bool isPlayer = false;
    int bet = 0;  // multiplier of the entrant's winnings

    bool operator>(const MyStruct& o) const { return score > o.score; }
    bool operator<(const MyStruct& o) const { return score < o.score; }
};

// The simulated field of a whole match: a few hundred entrants whose scores grow by chance once
// a second, ranked with the player's own score among them. It yields the top three for the
// scoreboard and the player's rank for the results. The ordering is strict (score only), as
// std::sort needs; equal scores end in any order.
class AllRobot {
  public:
    static constexpr int kBetTable[20] = {1,    2,    5,    10,   20,   50,   80,
                                          100,  200,  500,  1000, 2000, 3000, 4000,
                                          5000, 6000, 7000, 8000, 9000, 10000};
    struct Shot {
        float chance;
        int factor;
    };
    static const Shot kShotTable[22];
    static constexpr int kWindows = 6;

    // Builds `count` + 1 records by the match kind `mode` (0..3; 4 is one rule for all); the
    // last is the player's.
    void initplayer(int count, int mode, const std::string& playerName);
    // One leaderboard tick with the player's match score, then the list sorted highest first
    // (the match scene shows the first three).
    void sortandshoot(int64_t playerScore);
    // The player's 1-based rank, stored in myrank.
    int getmyrank();

    // Whether leaderboard tick t falls in a window (m < t <= m + 4 for a mark m).
    bool isWindowTick(int t) const;

    const std::vector<MyStruct>& getPlayers() const { return players; }
    const int* windowMarks() const { return marks; }
    int getTicks() const { return ticks; }

    static int myrank;
    static char shanshan;

  private:
    std::vector<MyStruct> players;
    int ticks = 0;
    int marks[kWindows] = {};
};
