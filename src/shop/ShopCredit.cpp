/*
 * A sale runs through one of the three credit functions, which first write the lasting records
 * (recharge units, flushed flags) and then pass the goods to addCoins or addDiamonds, where the
 * destination decides between a hall event, the station's wallet and a value file. The packs
 * depend on the starter pack through one stored flag: creditStarterPack sets it and bonusOffered
 * reads it. Pending holds a single purchase for the whole program; take must return true before a
 * report is credited, since the credit functions do not look at it themselves.
 */
#include "shop/ShopCredit.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/GameEvents.h"
#include "data/GameData.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "data/Wallet.h"
#include "game/CannonLayer.h"
#include "game/PlayStats.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace ShopCredit {

namespace {

// The position in this table is the item number, and the bonus flags are named after it, so moving
// a row would tie a used bonus to another pack. Each bonusText is written by hand and has to agree
// with bonusAmount: 350000 x 1.3 gives 455000, shown as "455:000".
const Pack kPacks[kPackCount] = {
    {false, 60000, 1, 1, 0, "60:000", "78:000"},
    {false, 200000, 3, 2, 1, "200:000", "260:000"},
    {false, 350000, 5, 3, 2, "350:000", "455:000"},
    {false, 800000, 10, 4, 3, "800:000", "1:040:000"},
    {false, 1800000, 20, 5, 4, "1:800:000", "2:340:000"},
    {false, 5000000, 50, 6, 5, "5:000:000", "6:500:000"},
    {true, 1000, 1, 1, 7, "1:000", "1:300"},
    {true, 3000, 2, 2, 8, "3:000", "3:900"},
};

// Flags count from 1 while items count from 0: item 0 uses "shouchong_1", item 7 "shouchong_8".
std::string bonusFlag(int item) {
    return "shouchong_" + std::to_string(item + 1);
}

// Coins that reach the player outside a catch, for the --stats line: the scene and file paths
// here; the hall counts what its coin event applies.
void countCredited(long long applied) {
    PlayStats& stats = PlayStats::current();
    // A negative coinsStart leaves the credit out of the count.
    if (stats.coinsStart >= 0) stats.credited += applied;
}

}  // namespace

bool isPack(int item) {
    return item >= 0 && item < kPackCount;
}

const Pack& pack(int item) {
    return kPacks[isPack(item) ? item : 0];
}

int bonusAmount(int item) {
    return static_cast<int>(std::trunc(pack(item).base * 1.3));
}

bool bonusOffered(int item) {
    return isPack(item) && PlayerPrefs::getInt("yiyuangoumai") == 1 &&
           PlayerPrefs::getInt(bonusFlag(item)) == 0;
}

void addCoins(long long amount, Into into) {
    switch (into) {
        case Into::Hall:
            GameEvents::dispatchNumber(GameEvents::HALLFRESHCOIN, amount);
            break;
        case Into::Scene: {
            // The balance is read before the credit so that the difference afterwards is what
            // really arrived. The amount is narrowed to 0..INT_MAX for the int parameter:
            // 3000000000 goes in as 2147483647, -5 as 0.
            const int before = StaticFunc::getInstance()->getFileData("quzer.txt");
            CannonLayer::GameCoinRefresh(
                static_cast<int>(std::min<long long>(INT_MAX, std::max<long long>(0, amount))),
                true, false, 4);
            countCredited(StaticFunc::getInstance()->getFileData("quzer.txt") - before);
            break;
        }
        case Into::Files: {
            const int before = StaticFunc::getInstance()->getFileData("quzer.txt");
            // The result of addToFile is taken as the new balance. With 2147483000 in the file and
            // 1000 to add, the int limit lets in 647, and 647 is counted.
            countCredited(Wallet::addToFile("quzer.txt", amount) - static_cast<long long>(before));
            break;
        }
    }
}

void addDiamonds(long long amount, Into into) {
    switch (into) {
        case Into::Hall:
            GameEvents::dispatchNumber(GameEvents::HALLFRESHDIAMOND, amount);
            break;
        case Into::Scene:
            CannonLayer::GameCoinZuanshi(
                static_cast<int>(std::min<long long>(INT_MAX, std::max<long long>(0, amount))), 4);
            break;
        case Into::Files:
            Wallet::addToFile("quzopl.txt", amount);
            break;
    }
}

std::string describe(int item) {
    const GameData* texts = GameData::sharedGameData();
    if (isPack(item)) {
        const Pack& p = pack(item);
        // The answer changes once the bonus is spent: item 0 reads 78000 while it is on offer and
        // 60000 after creditPack has set the flag, so a text about the sale has to be fetched
        // before crediting.
        const int amount = bonusOffered(item) ? bonusAmount(item) : p.base;
        return texts->format(p.diamonds ? "store_item_diamonds" : "store_item_coins", amount);
    }
    if (item == kVipPack) return texts->format("store_item_vip", kVipPackCoins, kVipPackDiamonds);
    if (item == kStarterPack) return texts->format("store_item_starter", kStarterCoins);
    return texts->stringFromKey("store_item_none");
}

PackCredit creditPack(int item, Into into) {
    PackCredit credit;
    if (!isPack(item)) return credit;
    const Pack& p = pack(item);
    credit.diamonds = p.diamonds;
    credit.amount = p.base;
    // The amount is fixed before the flag is set, because bonusOffered turns false right after.
    // The flag is flushed before the goods go out, so a stop in between does not leave the bonus
    // open for a second use.
    if (bonusOffered(item)) {
        credit.amount = bonusAmount(item);
        credit.bonusUsed = true;
        PlayerPrefs::setInt(bonusFlag(item), 1);
        PlayerPrefs::flush();
    }
    Wallet::addToFile("wflei.txt", p.units);
    if (p.diamonds)
        addDiamonds(credit.amount, into);
    else
        addCoins(credit.amount, into);
    return credit;
}

void creditVipPack(Into into) {
    Wallet::addToFile("wflei.txt", kVipPackUnits);
    // calVipLevel gives 0 while this flag is 0, whatever the recharge total. Units and flag are
    // therefore both stored before the events below, so a listener asking for the level gets the
    // new one.
    PlayerPrefs::setInt("player_vip", 1);
    PlayerPrefs::flush();
    if (into == Into::Scene) GameEvents::dispatch(GameEvents::SCENEFRESHVIP);
    addCoins(kVipPackCoins, into);
    addDiamonds(kVipPackDiamonds, into);
    if (into == Into::Hall) GameEvents::dispatch(GameEvents::HALLFRESHVIP);
}

void creditStarterPack(Into into) {
    Wallet::addToFile("wflei.txt", kStarterUnits);
    PlayerPrefs::setInt("yiyuangoumai", 1);
    PlayerPrefs::flush();
    StaticFunc::getInstance()->setFileData("gameMaxPao.txt", kStarterMaxCannon);
    if (into == Into::Hall) GameEvents::dispatch(GameEvents::HALLFRESHYIYUAN);
    addCoins(kStarterCoins, into);
}

void flyStarterCannons(Node* host) {
    if (!host) return;
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 target(100, size.height - 30);
    for (int i = 0; i < 4; ++i) {
        Sprite* cannon = Sprite::create("pao_" + std::to_string(i + 3) + ".png");
        if (!cannon) continue;
        const Vec2 from(size.width * (0.38f + 0.08f * static_cast<float>(i)), size.height * 0.35f);
        cannon->setPosition(from);
        cannon->setScale(0.7f);
        host->addChild(cannon, 1000);
        // Dividing by 400 gives the four the same speed over different distances: on a 960 x 640
        // view the first covers about 468 points in 1.17 seconds. Each starts 0.1 seconds after
        // the one before and removes itself on arrival.
        const float seconds = from.distance(target) / 400.0f;
        cannon->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)),
                                           MoveTo::create(seconds, target), RemoveSelf::create()));
    }
}

namespace Pending {

namespace {
struct State {
    int item = -1;
    // Only compared as an address, never followed. A closing shop must still call forget, or a
    // later shop created at the same address would pass for it.
    const void* shop = nullptr;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void begin(int item, const void* shop) {
    state() = State{item, shop};
}

bool take(int item, const void* shop) {
    State& s = state();
    // A report reaching the wrong shop leaves the purchase pending, so the shop that asked can
    // still be paid.
    if (s.item < 0 || s.shop != shop) {
        tide::log("purchase report %d: no purchase of this shop is pending, nothing credited",
                  item);
        return false;
    }
    const int expected = s.item;
    // Cleared before the items are compared, so a mismatch ends the purchase too: with 3 pending,
    // a report of 5 pays nothing, and a later 3 finds nothing pending.
    s = State();
    if (item != expected) {
        if (item >= 0)
            tide::log("purchase report %d while %d was pending: nothing credited", item, expected);
        return false;
    }
    return true;
}

void forget(const void* shop) {
    if (state().shop == shop) state() = State();
}

int item() {
    return state().item;
}

void reset() {
    state() = State();
}

}  // namespace Pending

}  // namespace ShopCredit
