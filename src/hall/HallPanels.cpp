/*
 * Turns a panel name into a panel node through a table of builder functions. open() and
 * openUnasked() share build(), which records the request, looks up the name and adds the panel to
 * the host; they differ only in what follows an unknown name. The last request is held in one
 * static object for the whole process.
 */
#include "hall/HallPanels.h"

#include <functional>
#include <map>

#include "account/InitPlayer.h"
#include "account/RightDHM.h"
#include "account/RightGG.h"
#include "account/RightGY.h"
#include "data/GameData.h"
#include "hall/UnLockLayer.h"
#include "hall/UnlockWeapon.h"
#include "shop/Bag.h"
#include "shop/FreeGold.h"
#include "shop/Gongxi.h"
#include "shop/LoginReward.h"
#include "shop/Shop.h"
#include "shop/VIPPower.h"
#include "tide/base/Log.h"
#include "tide/scene/Node.h"

namespace HallPanels {

namespace {

// The object is made on first use and returned by reference, so build() and forgetLastRequest()
// assign straight to it.
Request& last() {
    static Request request;
    return request;
}

using Builder = std::function<tide::Node*(const Request&)>;

// The panels of this build, by name.
const std::map<std::string, Builder>& builders() {
    // The table is built once, on the first lookup. Each builder takes from the request only what
    // its panel needs: Shop uses mode and flag, Bag neither.
    static const std::map<std::string, Builder> table = {
        {"InitPlayer", [](const Request&) -> tide::Node* { return InitPlayer::create(); }},
        {"RightGG", [](const Request&) -> tide::Node* { return RightGG::create(); }},
        {"RightGY", [](const Request&) -> tide::Node* { return RightGY::create(); }},
        {"RightDHM", [](const Request& r) -> tide::Node* { return RightDHM::create(r.mode); }},
        {"Shop", [](const Request& r) -> tide::Node* { return Shop::create(r.mode, r.flag != 0); }},
        {"LoginReward",
         [](const Request& r) -> tide::Node* { return LoginReward::create(r.mode); }},
        {"Bag", [](const Request&) -> tide::Node* { return Bag::create(); }},
        {"VIPPower", [](const Request&) -> tide::Node* { return VIPPower::create(); }},
        {"FreeGold", [](const Request&) -> tide::Node* { return FreeGold::create(); }},
        {"UnLockLayer",
         [](const Request& r) -> tide::Node* { return UnLockLayer::create(r.mode); }},
        {"UnlockWeapon", [](const Request&) -> tide::Node* { return UnlockWeapon::create(); }},
    };
    return table;
}

// Adds the panel of `request` to `host`; false when it is not in this build.
bool build(tide::Node* host, const Request& request) {
    // Recorded before the lookup, so a request for an unknown panel, or one without a host, is
    // remembered too.
    last() = request;
    auto it = builders().find(request.panel);
    if (it == builders().end()) {
        tide::log("panel %s (mode %d, %d) is not in this build yet", request.panel.c_str(),
                  request.mode, request.flag);
        return false;
    }
    // A known name counts as success even when there is no host or the builder returns null. The
    // result tells only whether the name is in the table, and so whether open() shows its notice.
    if (host) {
        if (tide::Node* panel = it->second(request)) host->addChild(panel, kZOrder);
    }
    return true;
}

}  // namespace

void open(tide::Node* host, const Request& request) {
    // Without a host there is nowhere to put the notice, so an unknown panel is then only logged.
    if (build(host, request) || !host) return;
    host->addChild(Gongxi::create(2, GameData::sharedGameData()->stringFromKey(kComingSoonKey)),
                   kZOrder);
}

void openUnasked(tide::Node* host, const Request& request) {
    build(host, request);
}

const Request& lastRequest() {
    return last();
}

void forgetLastRequest() {
    // Leaves an empty panel name with mode and flag 0.
    last() = Request();
}

}  // namespace HallPanels
