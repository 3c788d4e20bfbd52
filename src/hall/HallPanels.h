#pragma once

#include <string>

namespace tide {
class Node;
}

// The panels that the hall's buttons open. Each button asks for its panel by name through
// open(), which builds it from the table in HallPanels.cpp; a panel that is not part of this
// build yet answers with the "coming soon" notice, so no button is silently dead.
namespace HallPanels {

struct Request {
    std::string panel;  // "Shop", "Bag", "UnLockLayer", ...
    int mode = 0;       // the panel's mode where it has one (shop list, unlock mode, ...)
    int flag = 0;       // a second argument where it has one (diamond list, login day, ...)
};

// Opens the panel of `request` on `host` at z-order 1000 (a button asked for it).
void open(tide::Node* host, const Request& request);
// A panel the hall opens by itself (profile creation, the daily login reward with the day as
// its mode): built like open(), but a panel not in this build is only logged, so that nothing
// pops up unasked.
void openUnasked(tide::Node* host, const Request& request);

// The last panel asked for in this process, for the log and for tests.
const Request& lastRequest();
void forgetLastRequest();

// The notice's z-order and message key.
constexpr int kZOrder = 1000;
constexpr const char* kComingSoonKey = "hall_coming_soon";

}  // namespace HallPanels
