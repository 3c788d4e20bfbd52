// The calls StaticFunc makes into the host around the game.
#include "data/StaticFunc.h"
#include "tide/core/Application.h"

namespace {

// The fixed request the shop sends each time it opens.
constexpr int kShopOpenedRequest = 98;

// Without a host to ask, the call is skipped.
void startLoginWithType(int n) {
    tide::Application::getInstance()->startLoginWithType(n);
}

}  // namespace

void StaticFunc::buy_item(int item) {
    item_index = item;
    startLoginWithType(item);
}

void StaticFunc::cust_item() {
    startLoginWithType(kShopOpenedRequest);
}
