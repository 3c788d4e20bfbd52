/*
 * Builds complete HTML documents as strings. checkoutPage looks the order's item up in the
 * catalogue, assembles a body from row, stateLine and form, and hands it to page, which wraps it
 * in the head and the style; messagePage does the same with a single paragraph. No order is
 * changed here: the buttons post the order's id to the paths the caller passes.
 */
#include "server/shop/CheckoutPage.h"

#include "server/base/Text.h"
#include "server/content/ShopCatalogue.h"

namespace deepshot::server {

namespace {

// Text #1a1a1a on #ffffff (17:1); the Pay button white on #0b5a2a (8.4:1), Cancel #1a1a1a on
// #e6e6e6 (14:1); the focus ring #0a3d91 on white (10:1).
constexpr const char* kStyle =
    "body{font:18px/1.5 sans-serif;color:#1a1a1a;background:#fff;margin:0;padding:24px}"
    "main{max-width:32em;margin:0 auto}"
    "h1{font-size:1.6em;margin:0 0 .5em}"
    "dl{display:grid;grid-template-columns:auto 1fr;gap:.3em 1em;margin:0 0 1.2em}"
    "dt{font-weight:bold}dd{margin:0}"
    "form{display:inline-block;margin:0 .6em .6em 0}"
    "button{font:inherit;font-weight:bold;padding:.6em 1.6em;border:2px solid #1a1a1a;"
    "border-radius:6px;cursor:pointer}"
    "button.pay{background:#0b5a2a;color:#fff;border-color:#0b5a2a}"
    "button.cancel{background:#e6e6e6;color:#1a1a1a}"
    "button:focus-visible{outline:4px solid #0a3d91;outline-offset:3px}"
    ".note{font-size:.9em}";

// Takes the title as raw text and escapes it, but inserts body as it is, so callers must escape
// what they put into the body. A title escaped beforehand would show its entities.
std::string page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           htmlEscaped(title) + " - Deepshot</title><style>" + kStyle +
           "</style></head>\n<body><main>\n" + body + "</main></body></html>\n";
}

std::string row(const std::string& term, const std::string& value) {
    return "<dt>" + htmlEscaped(term) + "</dt><dd>" + htmlEscaped(value) + "</dd>\n";
}

std::string stateLine(OrderState state) {
    switch (state) {
        case OrderState::Open:
            return "Waiting for payment";
        case OrderState::Paid:
            return "Paid; the game credits it";
        case OrderState::Credited:
            return "Paid and credited";
        case OrderState::Void:
            return "Cancelled";
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new state is not handled.
    return "";
}

// One POST form with the order's id; the button's text is its accessible name.
std::string form(const std::string& action, const std::string& orderId, const char* kind,
                 const char* label) {
    // kind and label go in unescaped and must stay literals, as they are in both calls below.
    return "<form method=\"post\" action=\"" + htmlEscaped(action) +
           "\"><input type=\"hidden\" name=\"order\" value=\"" + htmlEscaped(orderId) +
           "\"><button type=\"submit\" class=\"" + kind + "\">" + label + "</button></form>\n";
}

}  // namespace

std::string checkoutPage(const Order& order, const std::string& payPath,
                         const std::string& cancelPath) {
    // An item the catalogue does not know still gets a page: an amount of 250 is shown as "250
    // coins", under the heading "Coins" and without a price row.
    const CatalogueItem* item = catalogueItem(order.item);
    const std::string name = item ? item->name : "Coins";
    std::string body = "<h1>" + htmlEscaped(name) + "</h1>\n<dl>\n";
    body += row("Goods", item ? item->goods : std::to_string(order.amount) + " coins");
    if (item) body += row("Price", item->price);
    body += row("Order", order.id);
    body += row("Device", order.deviceNo);
    body += row("State", stateLine(order.state));
    body += "</dl>\n";
    // In the other states the page is only a status display, with no form to post.
    if (order.state == OrderState::Open) {
        body += form(payPath, order.id, "pay", "Pay");
        body += form(cancelPath, order.id, "cancel", "Cancel");
        body += "<p class=\"note\">A sandbox: no money is taken.</p>\n";
    }
    return page(name, body);
}

std::string messagePage(const std::string& title, const std::string& message) {
    return page(title,
                "<h1>" + htmlEscaped(title) + "</h1>\n<p>" + htmlEscaped(message) + "</p>\n");
}

}  // namespace deepshot::server
