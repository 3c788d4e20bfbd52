#include "app/DesktopHost.h"

#include "app/GameEvents.h"
#include "app/HostCallbacks.h"
#include "data/StaticFunc.h"
#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/services/Settings.h"

void DesktopHost::startLoginWithType(int request) {
    tide::log("startLoginWithType %d", request);
    if (request == kShopOpened) return;
    if (tide::Settings::getInstance()->getString("store", "") == "sandbox") {
        tide::log("TEST PURCHASE (sandbox store): item %d reported complete, nothing was charged",
                  request);
        tide::MainThreadQueue::getInstance().post(
            [] { GameEvents::dispatchNumber(GameEvents::BUYRESULT, StaticFunc::item_index); });
        return;
    }
    tide::log("no store on this desktop: item %d reported failed", request);
    tide::MainThreadQueue::getInstance().post([] { HostCallbacks::buyFail(); });
}
