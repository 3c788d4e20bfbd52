#pragma once

#include <cstdint>
#include <string>

namespace deepshot::server {

// The game's shop catalogue as the checkout page shows it: items 0..7 are the shop list's coin
// and diamond packs, 8 the VIP pack, 9 the starter pack. The server shares no code with the
// game, so this is a copy; a test holds it to the game's own table and price pictures.
struct CatalogueItem {
    int item;
    const char* name;   // what the page calls it
    const char* goods;  // what it gives, in words
    const char* price;  // as the game's price picture shows it
    int64_t amount;     // the coins (diamonds for 6 and 7) an order of it carries
};

// Item 0..9, or null.
const CatalogueItem* catalogueItem(int item);

// The largest coin amount a coin order may carry: the largest coin pack.
constexpr int64_t kMaxOrderCoins = 5000000;

}  // namespace deepshot::server
