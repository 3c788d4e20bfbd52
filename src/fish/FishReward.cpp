/*
 * Works out what a caught fish pays and sends a burst of coins flying to the shooter's counter.
 * Payout and range both start from the kind's value in the FishCatch table, with separate rules
 * for the two boss markers and kind 51. The coin side is independent of the amount paid: the spawn
 * kind and the dying-boss flag pick one of three layouts, a screen-wide scatter, a small cluster
 * or a row. Each layout creates its coins through addCoin, then gives every coin its own action
 * sequence, and one coin of the burst also carries the done callback.
 */
#include "fish/FishReward.h"

#include "app/Random.h"
#include "fish/CoinAndAni.h"
#include "fish/FishCatch.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"

using namespace tide;

namespace FishReward {

namespace {

// The table value of a kind; 525 and 520 mark the two bosses.
int tableValue(int kind) {
    const int i = FishCatch::rateIndex(kind);
    // A kind without a valid table index is worth 0, so an unknown kind pays nothing instead of
    // reading outside the array.
    return i >= 0 && i < FishCatch::kRates ? FishCatch::fishValues[i] : 0;
}

constexpr int kOddBossMarker = 520;
constexpr int kEvenBossMarker = 525;

}  // namespace

// Writes bonusValue only for the two boss markers; for other kinds the caller's old value stays,
// so set it beforehand if it is read afterwards.
int payoutFor(int kind, int cannonValue, int* bonusValue) {
    const int v = tableValue(kind);
    // A fraction of 0.5 gives 0.5 x 250 + 250 = 375, and a cannon value of 10 then pays 3750. The
    // cast drops the decimals before the multiplication, so the payout is a whole multiple of the
    // cannon value.
    if (v == kOddBossMarker) {
        *bonusValue = static_cast<int>(Random::fraction() * kBonusSpan + kBonusBase);
        return *bonusValue * cannonValue;
    }
    if (v == kEvenBossMarker) {
        *bonusValue = kEvenBossBonus;
        return kEvenBossBonus * cannonValue;
    }
    if (kind == 51) return 0;
    return v * cannonValue;
}

// Must follow the same branches as payoutFor, or the stated range and mean drift from what is
// really paid. For the odd boss the mean is 250 + 249 / 2 = 374.5, because truncation makes 250 to
// 499 the usual results.
PayoutUnits payoutUnits(int kind) {
    const int v = tableValue(kind);
    if (v == kOddBossMarker) {
        // Every bonus of the span is equally likely; only the very top draws (r rounded up to
        // 1.0, 64 in 2^31) reach the end of the span itself.
        return {kBonusBase, kBonusBase + kBonusSpan, kBonusBase + (kBonusSpan - 1) / 2.0};
    }
    if (v == kEvenBossMarker) return {kEvenBossBonus, kEvenBossBonus, kEvenBossBonus};
    if (kind == 51) return {};
    return {v, v, static_cast<double>(v)};
}

// These numbers repeat the loop bounds in launchCoins and the row length in rowCoins, so change
// them together.
int coinCount(int spawnKind, bool bossDying) {
    if (bossDying) return 56;
    if (spawnKind >= 30 && spawnKind <= 49) return 4;
    if (spawnKind >= 0 && spawnKind <= 29) return spawnKind;
    return 0;
}

std::vector<CoinStart> rowCoins(int kind, int spawnKind, const Vec2& at) {
    std::vector<CoinStart> row;
    const int n = spawnKind;
    const int coinKind = kind < 21 && spawnKind <= 16 ? 2 : 3;
    for (int i = 0; i < n; ++i) {
        // The row starts (n - n / 2) steps of 55 left of the fish. For n = 5 that is 3 steps, so
        // the coins stand at -165, -110, -55, 0 and +55. A zero or negative spawnKind leaves the
        // row empty.
        row.push_back(
            {Vec2(at.x - static_cast<float>((n - n / 2) * 55) + 55.0f * i, at.y + 120), coinKind});
    }
    return row;
}

namespace {

CoinAndAni* addCoin(Node* parent, int coinKind, int seat, const Vec2& at,
                    std::vector<tide::RefPtr<CoinAndAni>>* coins) {
    CoinAndAni* coin =
        CoinAndAni::create(static_cast<unsigned char>(coinKind), static_cast<char>(seat));
    coin->setPosition(at);
    parent->addChild(coin, 1000);
    // The RefPtr in the caller's list keeps a reference of its own, besides the one the parent
    // holds for its child.
    coins->emplace_back(coin);
    return coin;
}

}  // namespace

// When no coin is launched, done is not called: that is the case for a null parent, a spawnKind of
// 0 and, unless a boss is dying, one outside 0 to 49.
void launchCoins(Node* parent, const Vec2& at, int kind, int spawnKind, int seat, bool bossDying,
                 std::vector<tide::RefPtr<CoinAndAni>>* coins, std::function<void()> done) {
    if (!parent) return;
    const Size win = Director::getInstance()->getWinSize();
    if (bossDying) {
        const float h = static_cast<float>(static_cast<int>(win.width * 0.5f - 50));
        const Vec2 centre(win.width * 0.5f, win.height * 0.5f);
        for (int j = 0; j < 56; ++j) {
            // The 56 coins fall into four groups of 14, one for each cell of a 2 by 2 grid with
            // side h. Coin 30 has quarter 2, so a = 1 and b = 0: lower row, left column.
            const int quarter = j / 14;
            const float a = static_cast<float>(quarter / 2), b = static_cast<float>(quarter % 2);
            const Vec2 spot(win.width * 0.5f - h + b * h + Random::fraction() * h,
                            win.height * 0.5f - a * h + Random::fraction() * h);
            CoinAndAni* coin = addCoin(parent, 3, seat, centre, coins);
            const float fly = flightTime(spot.distance(coin->target));
            // Only coin 1 carries done, so it runs once. Its closing wait of 0.9 s is longer than
            // the largest stagger, 55 x 0.01 = 0.55 s, though flight times also differ with each
            // coin's spot.
            if (j == 1) {
                coin->runAction(Sequence::create(JumpTo::create(1.5f, spot, 100, 2),
                                                 DelayTime::create(1.6f),
                                                 JumpTo::create(fly, coin->target, 200, 1),
                                                 DelayTime::create(0.9f), CallFunc::create(done)));
            } else {
                coin->runAction(Sequence::create(JumpTo::create(1.5f, spot, 100, 2),
                                                 DelayTime::create(1.6f + j * 0.01f),
                                                 JumpTo::create(fly, coin->target, 200, 1)));
            }
        }
        return;
    }
    if (spawnKind >= 30 && spawnKind <= 49) {
        for (int i = 0; i < 4; ++i) {
            // The same grid idea with cells of 50, so the four coins land within 50 of the fish on
            // both axes.
            const float a = static_cast<float>(i / 2), b = static_cast<float>(i % 2);
            const Vec2 spot(at.x - 50 + b * 50 + Random::fraction() * 50,
                            at.y - a * 50 + Random::fraction() * 50);
            CoinAndAni* coin = addCoin(parent, 3, seat, spot, coins);
            const float fly = flightTime(spot.distance(coin->target));
            if (i == 1) {
                coin->runAction(Sequence::create(DelayTime::create(2.1f),
                                                 JumpTo::create(fly, coin->target, 200, 1),
                                                 DelayTime::create(0.6f), CallFunc::create(done)));
            } else {
                coin->runAction(Sequence::create(DelayTime::create(2.1f + i * 0.02f),
                                                 JumpTo::create(fly, coin->target, 200, 1)));
            }
        }
        return;
    }
    if (spawnKind < 0 || spawnKind > 29) return;
    const std::vector<CoinStart> row = rowCoins(kind, spawnKind, at);
    for (size_t i = 0; i < row.size(); ++i) {
        CoinAndAni* coin = addCoin(parent, row[i].coinKind, seat, row[i].position, coins);
        const float fly = flightTime(row[i].position.distance(coin->target));
        // The two jumps have no displacement, so the coin hops twice on the spot, 60 then 50 high,
        // before it flies off.
        auto* flight = Sequence::create(JumpBy::create(0.5f, Vec2(0, 0), 60, 1),
                                        JumpBy::create(0.6f, Vec2(0, 0), 50, 1),
                                        MoveTo::create(fly, coin->target));
        if (i + 1 == row.size()) {
            coin->runAction(Sequence::create(flight, DelayTime::create(1), CallFunc::create(done)));
        } else {
            coin->runAction(flight);
        }
    }
}

}  // namespace FishReward
