/*
 * Simulates the scores of a field of robots around one real player and ranks them together. A
 * match starts with initplayer, which deals every robot a shot count, a bet and a name by tier and
 * puts the player in the last record. Each sortandshoot call is one tick: it rolls the robots'
 * shots, copies in the player's score and sorts the records. getmyrank then reads the player's
 * place from that order. The rank is static and so shared by all instances, while ticks and
 * records belong to the object.
 */
#include "game/AllRobot.h"

#include <algorithm>
#include <cstdio>

#include "app/Random.h"
#include "data/GameData.h"

int AllRobot::myrank = 0;
char AllRobot::shanshan = 0;

// Chance times factor is close to 0.97 of the bet for most rows, for example 0.4844 x 2 = 0.9688.
// Rows are drawn evenly, so repeating one raises its weight: factor 2 comes up in 4 of 22 draws.
const AllRobot::Shot AllRobot::kShotTable[22] = {
    {0.4844f, 2}, {0.4844f, 2}, {0.4844f, 2}, {0.4844f, 2}, {0.322f, 3}, {0.322f, 3},
    {0.242f, 4},  {0.242f, 4},  {0.193f, 5},  {0.193f, 5},  {0.161f, 6}, {0.161f, 6},
    {0.138f, 7},  {0.138f, 7},  {0.121f, 8},  {0.121f, 8},  {0.107f, 9}, {0.096f, 10},
    {0.048f, 20}, {0.032f, 30}, {0.027f, 45}, {0.024f, 40}};

namespace {

float rnd() {
    return Random::uniform01();
}

int pick(int first, int second) {
    return rnd() * 100 < 50 ? first : second;
}

int bet(int index) {
    // The clamp keeps the index within 0 to 19, whatever the caller's draw gives.
    return AllRobot::kBetTable[std::min(19, std::max(0, index))];
}

// Shots and bet of a record of `tier` (0..3) in match kind `mode`.
void dealRecord(MyStruct& r, int mode, int tier) {
    switch (mode) {
        case 0:
            if (tier <= 1) {
                // Gives 3 to 6 shots. The factor is 3.9 and not 4 so that even a draw of 1.0 ends
                // at 6.9 and is cut to 6; the 3.99 and 2.9 factors below work the same way.
                r.shotsPerTick = static_cast<int>(rnd() * 3.9f + 3);
                r.bet = tier == 0 ? pick(85, 75) : pick(65, 50);
            } else if (tier == 2) {
                r.shotsPerTick = static_cast<int>(rnd() * 3.9f + 1);
                r.bet = pick(30, 10);
            } else {
                r.shotsPerTick = static_cast<int>(rnd() * 3 - 0.000001f + 1);
                r.bet = bet(static_cast<int>(rnd() * 4));
            }
            break;
        case 1:
            if (tier <= 1) {
                r.shotsPerTick = static_cast<int>(rnd() * 3.99f + 3);
                r.bet = tier == 0 ? pick(450, 400) : pick(300, 200);
            } else if (tier == 2) {
                r.shotsPerTick = static_cast<int>(rnd() * 5 + 1);
                const int d = static_cast<int>(rnd() * 100);
                // Splits 30, 30 and 40 percent between bets of 150, 100 and 50.
                r.bet = d <= 29 ? 150 : (d <= 59 ? 100 : 50);
            } else {
                r.shotsPerTick = static_cast<int>(rnd() * 3 - 0.000001f + 1);
                r.bet = pick(50, 100);
            }
            break;
        case 2:
        case 3:
            if (tier <= 1) {
                r.shotsPerTick = static_cast<int>(rnd() * 3.99f + 3);
                if (tier == 0) {
                    r.bet = mode == 2 ? pick(8000, 8500) : pick(8300, 7800);
                } else {
                    r.bet =
                        mode == 2 ? bet(static_cast<int>(rnd() * 4.99f + 12)) : pick(7000, 6500);
                }
            } else {
                r.shotsPerTick = static_cast<int>(rnd() * 6 + 1);
                if (mode == 2) {
                    r.bet =
                        bet(static_cast<int>(tier == 2 ? rnd() * 6.99f + 8 : rnd() * 5.99f + 6));
                } else {
                    r.bet =
                        bet(static_cast<int>(tier == 2 ? rnd() * 11.99f + 6 : rnd() * 10.99f + 5));
                }
            }
            break;
        default:
            r.shotsPerTick = static_cast<int>(rnd() * 2.9f + 1);
            r.bet = pick(2, 5);
            break;
    }
}

}  // namespace

void AllRobot::initplayer(int count, int mode, const std::string& playerName) {
    ticks = 0;
    myrank = 0;
    shanshan = 0;
    // Each pair is the width and the start of a range: the first mark falls between 50 and 100,
    // the last between 260 and 290.
    const float spans[kWindows][2] = {{50, 50},  {50, 100}, {50, 150},
                                      {30, 200}, {30, 230}, {30, 260}};
    for (int i = 0; i < kWindows; ++i)
        marks[i] = static_cast<int>(rnd() * spans[i][0] + spans[i][1]);
    if (count < 0) count = 0;
    // Upper bounds of the tiers, as running totals of 10, 20 and 60 percent. With count 100 they
    // are 10, 30 and 90, so records 0 to 9 are tier 0, 10 to 29 tier 1, 30 to 89 tier 2 and the
    // rest tier 3.
    const int a = static_cast<int>(count * 0.1);
    const int b = static_cast<int>(a + count * 0.2);
    const int c = static_cast<int>(b + count * 0.6);
    // The extra record is the player's, so back() below exists even with a count of 0.
    players.assign(static_cast<size_t>(count) + 1, MyStruct{});
    GameData* data = GameData::sharedGameData();
    char key[32];
    for (int i = 0; i <= count; ++i) {
        MyStruct& r = players[static_cast<size_t>(i)];
        // Names are drawn independently, so two robots can share one.
        std::snprintf(key, sizeof(key), "robotNName%d", static_cast<int>(rnd() * 3000));
        r.name = data->stringFromKey(key);
        const int tier = i < a ? 0 : (i < b ? 1 : (i < c ? 2 : 3));
        dealRecord(r, mode, tier);
    }
    players.back().isPlayer = true;
    players.back().name = playerName;
}

bool AllRobot::isWindowTick(int t) const {
    for (int m : marks) {
        // A window covers the four ticks after its mark: a mark of 60 gives ticks 61 to 64.
        if (m < t && t <= m + 4) return true;
    }
    return false;
}

void AllRobot::sortandshoot(int64_t playerScore) {
    ticks += 1;
    const bool window = isWindowTick(ticks);
    for (MyStruct& r : players) {
        if (r.isPlayer) {
            // The player's total comes from the caller and replaces the old one, whereas robot
            // scores add up from tick to tick.
            r.score = playerScore;
            continue;
        }
        for (int n = 0; n < r.shotsPerTick; ++n) {
            if (!window) {
                const int i = std::max(0, static_cast<int>(rnd() * 22 - 0.00001f));
                const Shot& shot = kShotTable[std::min(21, i)];
                if (rnd() < shot.chance) r.score += static_cast<int64_t>(shot.factor) * r.bet;
                continue;
            }
            // Window ticks skip the table for rare, large wins. Of 12 parts, 5 go to a 0.969
            // percent chance of 100 bets and 5 to a 0.646 percent chance of 150, both worth 0.969
            // of a bet on average. The last 2 parts pay 300 to 999 bets at 0.1 or 0.08 percent.
            const float e = rnd() * 12;
            if (e < 5) {
                if (rnd() * 100 < 0.969f) r.score += static_cast<int64_t>(r.bet) * 100;
            } else if (e < 10) {
                if (rnd() * 100 < 0.646f) r.score += static_cast<int64_t>(r.bet) * 150;
            } else if (rnd() * 100 < (e < 11 ? 0.1f : 0.08f)) {
                r.score += static_cast<int64_t>(rnd() * 699 + 300) * r.bet;
            }
        }
    }
    // Sorting moves the player's record away from the end, so from here on it is found by isPlayer
    // and not by position. Records that compare equal may come out in either order.
    std::sort(players.begin(), players.end(),
              [](const MyStruct& x, const MyStruct& y) { return x > y; });
}

// Ranks count from 1 and reflect the last sort. Before the first tick the player is still last, so
// the result is the robot count plus 1. With no player record, the previous rank is returned.
int AllRobot::getmyrank() {
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].isPlayer) {
            myrank = static_cast<int>(i) + 1;
            return myrank;
        }
    }
    return myrank;
}
