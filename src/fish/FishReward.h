#pragma once

#include <functional>
#include <vector>

#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

namespace tide {
class Node;
}

class CoinAndAni;

// The reward of a caught fish: its payout and the coins it sends flying to the shooter's counter.
namespace FishReward {

// The coins paid for a fish of `kind` caught with a cannon of value `cannonValue`. The two bosses
// draw or fix their bonus (250 to 500, or 250) into `bonusValue`; the double-time fish pays 0.
int payoutFor(int kind, int cannonValue, int* bonusValue);

// The odd boss's bonus: the integer part of (r x kBonusSpan + kBonusBase) for a random fraction r.
constexpr int kBonusBase = 250;
constexpr int kBonusSpan = 250;
// The even boss's fixed bonus.
constexpr int kEvenBossBonus = 250;

// What a catch of `kind` pays in cannon units: `low` to `high`, `mean` on average (one value for
// every kind but the odd boss).
struct PayoutUnits {
    int low = 0;
    int high = 0;
    double mean = 0;
};
PayoutUnits payoutUnits(int kind);

struct CoinStart {
    tide::Vec2 position;
    int coinKind;
};
// The row of coins of a fish placed as `spawnKind` (up to 29, not a dying boss) at `at`.
std::vector<CoinStart> rowCoins(int kind, int spawnKind, const tide::Vec2& at);
// How many coins a catch launches.
int coinCount(int spawnKind, bool bossDying);

// Launches the coins of a catch into `parent` (z-order 1000), appending each to `coins`; `done`
// runs once at the end of the burst.
void launchCoins(tide::Node* parent, const tide::Vec2& at, int kind, int spawnKind, int seat,
                 bool bossDying, std::vector<tide::RefPtr<CoinAndAni>>* coins,
                 std::function<void()> done);

// The flight time of a coin over `distance`.
inline float flightTime(float distance) {
    return distance / 480.0f;
}

}  // namespace FishReward
