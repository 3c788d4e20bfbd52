#pragma once

#include <string>

namespace tide {
class Node;
}

// What the shop sells and how a sale is credited: the item catalogue (eight packs, the VIP pack
// and the starter pack), the first-purchase bonus, the recharge units that drive the VIP level,
// the once-only flags, and where the goods go. The shop, the web shop and the redeem codes all
// credit through here, so a pack pays the same whichever way it was bought.
//
// Every credit adds in 64 bits and stops at the int limit of its value file.
namespace ShopCredit {

constexpr int kPackCount = 8;  // items 0..7, the shop list
constexpr int kVipPack = 8;
constexpr int kStarterPack = 9;
constexpr int kVipPackCoins = 250000;
constexpr int kVipPackDiamonds = 2500;
constexpr int kVipPackUnits = 3;
constexpr int kStarterCoins = 100000;
constexpr int kStarterUnits = 1;
constexpr int kStarterMaxCannon = 20;

struct Pack {
    bool diamonds;          // items 6 and 7; the others are coins
    int base;               // amount without the bonus
    int units;              // recharge units added to "wflei.txt"
    int icon;               // "shop_jinbi_%d.png" / "shop_zuanshi_%d.png"
    int pricePicture;       // "shop_yuan_%d.png"
    const char* baseText;   // in the digit font, ':' the thousands separator
    const char* bonusText;  // the same for the bonus amount
};

bool isPack(int item);
// The pack of item 0..7 (anything else: item 0's, never read by the callers that check isPack).
const Pack& pack(int item);
// trunc(base x 1.3).
int bonusAmount(int item);
// The first-purchase bonus of pack `item` is on offer: the starter pack is owned
// ("yiyuangoumai" 1) and the pack's "shouchong_%d" flag (item + 1) is still 0.
bool bonusOffered(int item);

// What item `item` gives, in words ("800000 coins", "the VIP pack: ..."), for logs and the
// desktop's test store.
std::string describe(int item);

// Where credited goods go:
//   Hall  the hall's wallet events "HALLFRESHCOIN" / "HALLFRESHDIAMOND" (the hall applies them);
//   Scene the player station's wallet (CannonLayer::GameCoinRefresh / GameCoinZuanshi);
//   Files straight into the value files, when neither screen is there to take them.
enum class Into { Hall, Scene, Files };

struct PackCredit {
    int amount = 0;  // coins or diamonds, with the bonus when it was used
    bool diamonds = false;
    bool bonusUsed = false;
};

// Credits pack `item` (0..7): bonus when offered (its flag set and flushed), recharge units,
// goods. Nothing for another item.
PackCredit creditPack(int item, Into into);
// The VIP pack: 3 units, "player_vip" = 1 (flushed), 250000 coins and 2500 diamonds; in the hall
// then "HALLFRESHVIP", in the scene first "SCENEFRESHVIP".
void creditVipPack(Into into);
// The starter pack: 1 unit, "yiyuangoumai" = 1 (flushed), maximum cannon 20, 100000 coins; in
// the hall first "HALLFRESHYIYUAN".
void creditStarterPack(Into into);

void addCoins(long long amount, Into into);
void addDiamonds(long long amount, Into into);

// The starter pack's four cannon pictures fly from the middle of `host` to the hall's counter.
void flyStarterCannons(tide::Node* host);

// One purchase is in flight at a time. It is pending from the request (StaticFunc::buy_item or
// the web page opened for it) to its first report, and only that report, naming the same item
// and reaching the shop that asked, credits it: a repeated report, another item's, one for a
// shop that has closed, or one reaching a second open shop credits nothing and is logged.
namespace Pending {
void begin(int item, const void* shop);
// Takes the report of `item` (-1 a failure) reaching `shop`; true when it pays. The first report
// that reaches the shop that asked ends the pending purchase, whatever it names.
bool take(int item, const void* shop);
// The shop goes: its purchase is no longer anyone's.
void forget(const void* shop);
int item();  // -1 when nothing is pending
void reset();
}  // namespace Pending

}  // namespace ShopCredit
