#pragma once

#include <string>

#include "server/store/Store.h"

namespace deepshot::server {

// The sandbox web shop's checkout page: one order, what it sells and its state, and while it is
// open the two forms "Pay" and "Cancel" (POST, no script). Plain HTML and CSS, readable without
// the stylesheet: a heading, the order as a description list, the buttons in reading order with
// a visible focus ring; the colours keep a contrast of at least 7:1. Every value from outside is
// escaped.
std::string checkoutPage(const Order& order, const std::string& payPath,
                         const std::string& cancelPath);
// A short page with one message (an order already paid, a refusal), escaped.
std::string messagePage(const std::string& title, const std::string& message);

}  // namespace deepshot::server
