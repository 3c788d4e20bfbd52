/*
 * Holds the fixed list of goods and looks an item up by its number.
 */
#include "server/content/ShopCatalogue.h"

namespace deepshot::server {

namespace {

// The lookup indexes by position, so each row's first value must equal its place in the array:
// moving or inserting a row without renumbering would hand out the wrong goods.
const CatalogueItem kItems[] = {
    {0, "Coin pack 1", "60000 coins", "$0.99", 60000},
    {1, "Coin pack 2", "200000 coins", "$2.99", 200000},
    {2, "Coin pack 3", "350000 coins", "$4.99", 350000},
    {3, "Coin pack 4", "800000 coins", "$9.99", 800000},
    {4, "Coin pack 5", "1800000 coins", "$19.99", 1800000},
    {5, "Coin pack 6", "5000000 coins", "$49.99", 5000000},
    {6, "Diamond pack 1", "1000 diamonds", "$0.99", 1000},
    {7, "Diamond pack 2", "3000 diamonds", "$1.99", 3000},
    {8, "VIP pack", "250000 coins, 2500 diamonds, the VIP cannon and badge", "$2.99", 250000},
    {9, "Starter pack", "100000 coins and every cannon multiplier", "$0.99", 100000},
};

}  // namespace

const CatalogueItem* catalogueItem(int item) {
    if (item < 0 || item >= static_cast<int>(sizeof kItems / sizeof kItems[0])) return nullptr;
    // The pointer is into static storage, so callers may keep it and must not free it.
    return &kItems[item];
}

}  // namespace deepshot::server
