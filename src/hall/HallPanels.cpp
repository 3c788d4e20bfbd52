#include "hall/HallPanels.h"

#include "data/GameData.h"
#include "shop/Gongxi.h"
#include "shop/Shop.h"
#include "tide/base/Log.h"
#include "tide/scene/Node.h"

namespace HallPanels {

namespace {
Request& last() {
    static Request request;
    return request;
}

// The panel of a request, or null when it is not part of this build.
tide::Node* build(const Request& request) {
    if (request.panel == "Shop") return Shop::create(request.mode, request.flag != 0);
    return nullptr;
}

}  // namespace

void open(tide::Node* host, const Request& request) {
    last() = request;
    if (tide::Node* panel = build(request)) {
        if (host) host->addChild(panel, kZOrder);
        return;
    }
    tide::log("panel %s (mode %d, %d) is not in this build yet", request.panel.c_str(),
              request.mode, request.flag);
    if (!host) return;
    host->addChild(Gongxi::create(2, GameData::sharedGameData()->stringFromKey(kComingSoonKey)),
                   kZOrder);
}

void openUnasked(tide::Node*, const Request& request) {
    last() = request;
    tide::log("panel %s (mode %d, %d) is not in this build yet", request.panel.c_str(),
              request.mode, request.flag);
}

const Request& lastRequest() {
    return last();
}

void forgetLastRequest() {
    last() = Request();
}

}  // namespace HallPanels
