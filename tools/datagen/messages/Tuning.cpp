// The tuning numbers of "gameinfo.plist". Every value is stored as decimal text; the ones shown
// through a digit font (prizes, prices, powers) hold only digits and the font's ':' separator.

#include "messages/Tuning.h"

namespace content {

namespace {

// Cannon multipliers, steps 1..20 (cannon index + 1): the coins one shot costs, the player level
// and the diamonds that unlock the step (step 1 is owned from the start), and the pictures of its
// card on the unlocking screen. The barrel picture follows the cannon's own look thresholds
// (index below 2, 4, 6, 9, 12, 20 -> "pao_1.png" .. "pao_6.png").
struct MultiplierStep {
    int rate;
    int level;
    int diamonds;
};

// clang-format off
constexpr MultiplierStep kMultipliers[20] = {
    {1, 1, 0},        {2, 1, 5},        {5, 2, 10},       {10, 3, 20},      {20, 4, 30},
    {30, 5, 40},      {50, 6, 50},      {80, 7, 60},      {100, 8, 80},     {150, 10, 100},
    {200, 12, 120},   {300, 14, 150},   {500, 16, 180},   {800, 18, 220},   {1000, 20, 260},
    {1500, 23, 300},  {2000, 26, 350},  {3000, 30, 400},  {4000, 35, 450},  {5000, 40, 500},
};
// clang-format on

constexpr int kCannonLookThresholds[6] = {2, 4, 6, 9, 12, 20};

int cannonLook(int index) {
    for (int look = 0; look < 6; ++look)
        if (index < kCannonLookThresholds[look]) return look + 1;
    return 6;
}

// Single rooms 1..12: the lowest and highest multiplier step usable in the room. A fresh player
// owns step 1, so room 1 starts there; room 2 starts at step 4, the cannon it hands the player.
struct CannonRange {
    int low;
    int high;
};

constexpr CannonRange kSingleRooms[12] = {
    {1, 5},  {4, 8},   {5, 9},   {6, 10},  {7, 11},  {8, 12},
    {9, 13}, {10, 14}, {11, 15}, {12, 16}, {14, 18}, {16, 20},
};

// Match rooms 1..4: entry level and coins, the coin ceiling of the two beginner rooms, the
// multiplier range (wide enough for the starting cannons the seats are dealt) and the prizes of
// places 1..3, which are the match's own rewards for those places.
struct MatchRoom {
    int level;
    int coins;
    int ceiling;  // 0: no ceiling
    CannonRange cannons;
    int prizeCoins[3];
    int prizeDiamonds[3];
};

constexpr MatchRoom kMatchRooms[4] = {
    {1, 1000, 30000, {1, 8}, {30000, 20000, 10000}, {250, 150, 100}},
    {10, 30000, 400000, {6, 12}, {200000, 150000, 100000}, {1000, 750, 500}},
    {20, 200000, 0, {9, 18}, {300000, 200000, 100000}, {3000, 2000, 1000}},
    {25, 400000, 0, {11, 20}, {600000, 400000, 200000}, {6000, 4000, 2000}},
};

// Skill cannons, levels 1..5 (the player owns 1, 3 or 5; robots use all five). Timers count
// steps of (interval + 1) station ticks, 100 steps per phase, and the station ticks once a frame
// (its 0.01 s timer fires at most once per frame), so at 60 frames a second an interval of 9 is
// 1000 frames, 16.7 s, and the level-1 area cannon's cool-down of 29 is 50 s.
// "hits" is the most fish one net or beam may touch; the power shown on the card is that number.
// The cost factor prices a robot's shot (multiplier x factor) near what a player's shot costs
// on average, since a player's area or laser shot is charged one multiplier per fish touched.
struct SkillLevel {
    int activeInterval;
    int cooldownInterval;
    int hits;
    int costFactor;
    int price;  // diamonds to reach this level on the upgrade screen
};

constexpr SkillLevel kAreaCannon[5] = {
    {9, 29, 4, 2, 0},    {10, 27, 5, 3, 150},  {11, 25, 6, 3, 300},
    {12, 22, 8, 4, 550}, {14, 19, 10, 5, 800},
};

constexpr SkillLevel kLaserCannon[5] = {
    {7, 34, 4, 2, 0},    {8, 31, 5, 3, 200},    {9, 28, 6, 3, 400},
    {10, 25, 8, 4, 700}, {12, 22, 10, 5, 1000},
};

// Digits with the digit font's thousands separator, as the shop writes its amounts ("30:000").
std::string groupedDigits(int value) {
    std::string digits = std::to_string(value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ':';
        out += digits[i];
    }
    return out;
}

void addMultipliers(MessageTable& table) {
    for (int step = 1; step <= 20; ++step) {
        const MultiplierStep& m = kMultipliers[step - 1];
        table.setInt(formatString("bljs_rate_%d", step), m.rate);
        table.setInt(formatString("bljs_dj_%d", step), m.level);
        table.setInt(formatString("bljs_zuanshi_%d", step), m.diamonds);
        table.set(formatString("bljs_title_%d", step), formatString("unlock_title_%d.png", step));
        table.set(formatString("bljs_pao_%d", step),
                  formatString("pao_%d.png", cannonLook(step - 1)));
    }
}

void addRooms(MessageTable& table) {
    for (int room = 1; room <= 12; ++room) {
        table.setInt(formatString("boss_low_odd_%d", room), kSingleRooms[room - 1].low);
        table.setInt(formatString("boss_high_%d", room), kSingleRooms[room - 1].high);
    }
    for (int room = 1; room <= 4; ++room) {
        const MatchRoom& m = kMatchRooms[room - 1];
        table.setInt(formatString("bs_room_%d_dengji", room), m.level);
        table.setInt(formatString("bs_room_%d_jinbi", room), m.coins);
        if (m.ceiling > 0) table.setInt(formatString("bs_room_%d_jinbi1", room), m.ceiling);
        table.setInt(formatString("bs_room_%d_zdbeilv", room), m.cannons.low);
        table.setInt(formatString("bs_room_%d_zgbeilv", room), m.cannons.high);
        for (int place = 1; place <= 3; ++place) {
            table.set(formatString("bs_room_%d_jiangli_jb_%d", room, place),
                      groupedDigits(m.prizeCoins[place - 1]));
            table.set(formatString("bs_room_%d_jiangli_zs_%d", room, place),
                      groupedDigits(m.prizeDiamonds[place - 1]));
        }
    }
}

void addSkillCannon(MessageTable& table, const char* prefix, const SkillLevel (&levels)[5],
                    bool writesHitLimit) {
    const std::string p = prefix;
    for (int level = 1; level <= 5; ++level) {
        const SkillLevel& s = levels[level - 1];
        table.setInt(formatString((p + "_time_%d").c_str(), level), s.activeInterval);
        table.setInt(formatString((p + "_cdtime_%d").c_str(), level), s.cooldownInterval);
        table.setInt(formatString((p + "_yb_%d").c_str(), level), s.costFactor);
        table.setInt(formatString((p + "_zuanshi_%d").c_str(), level), s.price);
        table.setInt(formatString((p + "_weili_%d").c_str(), level), s.hits);
        // One hit-limit table serves both cannons: the area net and the laser beam of a level.
        if (writesHitLimit) table.setInt(formatString((p + "_fish_num_%d").c_str(), level), s.hits);
    }
}

}  // namespace

void addTuning(MessageTable& table) {
    addMultipliers(table);
    addRooms(table);
    addSkillCannon(table, "fwp", kAreaCannon, true);
    addSkillCannon(table, "jgp", kLaserCannon, false);
}

}  // namespace content
