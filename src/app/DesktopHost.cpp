/*
 * Answers the game's purchase requests on a machine without a real store. A request goes to the
 * sandbox box or ends in a failure report, which is queued instead of called directly, so the
 * requesting code has returned before it arrives.
 */
#include "app/DesktopHost.h"

#include "app/HostCallbacks.h"
#include "app/SandboxStore.h"
#include "data/GameData.h"
#include "shop/Gongxi.h"
#include "tide/base/Log.h"
#include "tide/base/MainThreadQueue.h"
#include "tide/core/Director.h"
#include "tide/scene/Scene.h"
#include "tide/services/Settings.h"

void DesktopHost::startLoginWithType(int request) {
    tide::log("startLoginWithType %d", request);
    if (request == kShopOpened) return;
    if (tide::Settings::getInstance()->getString(tide::Settings::kStore) == "sandbox") {
        tide::log("TEST PURCHASE (sandbox store): item %d asked for", request);
        // A request the box accepts gets its answer from there; falling through would also report
        // it failed.
        if (SandboxStore::ask(request)) return;
    } else if (tide::Scene* scene = tide::Director::getInstance()->getRunningScene()) {
        scene->addChild(Gongxi::create(2, GameData::sharedGameData()->stringFromKey("store_none")),
                        SandboxStore::kZOrder);
    }
    tide::log("no store on this desktop: item %d reported failed", request);
    tide::MainThreadQueue::getInstance().post([] { HostCallbacks::buyFail(); });
}
