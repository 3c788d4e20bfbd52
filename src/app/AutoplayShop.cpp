#include "app/AutoplayShop.h"

#include "app/Autoplay.h"
#include "app/SandboxStore.h"
#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "hall/GameHallLayer1.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "shop/Bag.h"
#include "shop/FreeGold.h"
#include "shop/Gongxi.h"
#include "shop/LoginReward.h"
#include "shop/OnlineReward.h"
#include "shop/Shop.h"
#include "shop/VIPPower.h"
#include "shop/Zhanji.h"
#include "tide/base/Geometry.h"
#include "tide/core/Director.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using namespace tide;

namespace AutoplayShop {

namespace {

// What the run has bought or tried: one goal per purchase the player makes. A top-up is bought
// whenever the player has run out in a single-play room, so a long run keeps playing.
enum Goal { kStarter, kListItem0, kDiamonds6, kVip, kTopUp, kGoalCount };

struct Progress {
    bool answeredOnce = false;  // the test store's first box was answered (Fail)
    int attempts[kGoalCount] = {};
    int hallVisitSeen = 0;
    int hallStep = 0;  // the agenda of the current hall visit
    int roomVisitSeen = 0;
    bool diamondsOpened = false;
    bool recordSeen = false;
    int freeGoldStep = 0;
    int waitedForReport = 0;
    const void* freeGold = nullptr;  // the panel the steps count for (compared only)
};

Progress& progress() {
    static Progress p;
    return p;
}

bool sandbox() {
    return Settings::getInstance()->getString(Settings::kStore) == "sandbox";
}

// The coins do not pay the cannon's next shot in a single-play room (a match or a duel is
// played with what the player brought).
bool outOfCoins() {
    return GameScene::cGameType == 0 && StaticFunc::getInstance()->getFileData("quzer.txt") <
                                            CannonLayer::cBeiShu[CannonLayer::_type];
}

bool reached(Goal goal) {
    switch (goal) {
        case kTopUp:
            return !outOfCoins();
        case kStarter:
            return PlayerPrefs::getInt("yiyuangoumai") == 1;
        case kListItem0:  // bought after the starter pack, so its bonus is used
            return PlayerPrefs::getInt("shouchong_1") == 1;
        case kDiamonds6:
            return PlayerPrefs::getInt("shouchong_7") == 1;
        default:
            return PlayerPrefs::getInt("player_vip") == 1;
    }
}

// One more try at `goal` is worth it: there is a store, the goal is not reached and a try is
// left (the test store's first answer is a failure, so two; a top-up as often as it is needed).
bool tryAgain(Goal goal) {
    return sandbox() && !reached(goal) && (goal == kTopUp || progress().attempts[goal] < 2);
}

template <typename T>
T* childOf(Node* parent) {
    for (Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// The test store's box: Fail the first of the run, Complete the rest.
bool answerStore() {
    Scene* scene = Director::getInstance()->getRunningScene();
    Node* box = scene ? scene->getChildByName(SandboxStore::kName) : nullptr;
    if (!box) return false;
    Progress& p = progress();
    const bool fail = !p.answeredOnce;
    p.answeredOnce = true;
    if (!Autoplay::tapItem(box, fail ? SandboxStore::kFailName : SandboxStore::kCompleteName)) {
        if (auto* store = dynamic_cast<SandboxStore*>(box)) store->answer(!fail);
    }
    return true;
}

// A shop on screen: buy what this visit is after, or close it.
void useShop(Shop* shop, Goal goal, int card) {
    // A purchase is on its way; one that never reports (no host at all) is given up after a
    // while, by the shop's own close since the waiting overlay covers its button.
    if (shop->getChildByTag(Shop::kLoadingTag)) {
        if (++progress().waitedForReport > 10) {
            progress().waitedForReport = 0;
            shop->exit();
        }
        return;
    }
    progress().waitedForReport = 0;
    if (goal < kGoalCount && tryAgain(goal)) {
        progress().attempts[goal] += 1;
        if (card < 0) {
            Autoplay::tapItem(shop, "buy");
        } else {
            Autoplay::press(Autoplay::worldCentre(shop->getCards()[static_cast<size_t>(card)]));
        }
        return;
    }
    if (!Autoplay::tapItem(shop, "close")) shop->exit();
}

void useFreeGold(FreeGold* panel) {
    Progress& p = progress();
    if (p.freeGold != panel) {
        p.freeGold = panel;
        p.freeGoldStep = 0;
    }
    switch (p.freeGoldStep++) {
        case 0:
            Autoplay::tapItem(panel, "tab2");
            return;
        case 1:
            Autoplay::tapItem(panel->page(2), "box" + std::to_string(panel->getCurrentSlot()));
            return;
        default:
            if (!Autoplay::tapItem(panel, "close")) panel->exit();
            return;
    }
}

bool hallPanels(HallBase* hall) {
    // A notice or congratulation of these panels: a tap beside it closes it.
    if (Gongxi* notice = childOf<Gongxi>(hall)) {
        // The room list's pop-up and the match and duel pages' refusals are the hall walk's: it
        // reads them to choose another way to play.
        for (int walkTag : {GameHallLayer1::kPopupTag, HallBisai::kRefusalTag,
                            HallBisai::kVipNoticeTag, HallDuizhan::kRefusalTag}) {
            if (notice->getTag() == walkTag) return false;
        }
        Autoplay::press(Vec2(20, Director::getInstance()->getVisibleSize().height / 2));
        return true;
    }
    if (LoginReward* reward = childOf<LoginReward>(hall)) {
        Autoplay::tapItem(reward, "claim");
        return true;
    }
    if (Shop* shop = childOf<Shop>(hall)) {
        switch (shop->getMode()) {
            case 6:
                useShop(shop, kStarter, -1);
                break;
            case 4:
                useShop(shop, kVip, -1);
                break;
            default:  // the list after the starter panel: item 0
                useShop(shop, reached(kStarter) ? kListItem0 : kGoalCount, 0);
                break;
        }
        return true;
    }
    if (Bag* bag = childOf<Bag>(hall)) {
        if (Zhanji* record = childOf<Zhanji>(bag)) {
            Autoplay::press(Autoplay::worldCentre(record));
            return true;
        }
        Progress& p = progress();
        if (!p.recordSeen) {
            p.recordSeen = true;
            Autoplay::tapItem(bag, "record");
        } else if (!Autoplay::tapItem(bag, "close")) {
            bag->exit();
        }
        return true;
    }
    if (VIPPower* power = childOf<VIPPower>(hall)) {
        if (!Autoplay::tapItem(power, "close")) power->exit();
        return true;
    }
    if (FreeGold* panel = childOf<FreeGold>(hall)) {
        useFreeGold(panel);
        return true;
    }
    return false;
}

// The visit's own errands, one a step; false when there are none left.
bool hallAgenda(HallBase* hall, int visit) {
    Progress& p = progress();
    auto pressItem = [&](int index) {
        MenuItem* item = hall->bottomItem(index);
        if (item && item->isVisible()) Autoplay::press(Autoplay::worldCentre(item));
    };
    if (visit == 2 && p.hallStep == 0) {
        ++p.hallStep;
        pressItem(HallBase::kShop);
        return true;
    }
    if (visit == 3) {
        switch (p.hallStep++) {
            case 0:
                pressItem(HallBase::kVipPack);
                return true;
            case 1:
                pressItem(HallBase::kVipPower);
                return true;
            case 2:
                pressItem(HallBase::kBag);
                return true;
            case 3:
                if (!Autoplay::tapItem(hall, "FreeGold")) hall->openFreeGold();
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

bool hall(HallBase* hall, int visit) {
    Progress& p = progress();
    if (visit != p.hallVisitSeen) {
        p.hallVisitSeen = visit;
        p.hallStep = 0;
    }
    if (answerStore()) return true;
    if (hallPanels(hall)) return true;
    return hallAgenda(hall, visit);
}

bool room(GameScene* scene, int visit, int frame) {
    Progress& p = progress();
    if (visit != p.roomVisitSeen) {
        p.roomVisitSeen = visit;
        p.diamondsOpened = false;
    }
    if (frame % 20 != 0) {
        // Between steps only the pop-ups hold the player back.
        return scene->getChildByTag(GameScene::kShopTag) || childOf<OnlineReward>(scene);
    }
    if (answerStore()) return true;
    if (auto* shop = dynamic_cast<Shop*>(scene->getChildByTag(GameScene::kShopTag))) {
        const bool diamonds = visit == 2 && shop->getMode() == 2 && shop->startsAtDiamonds();
        if (diamonds) {
            useShop(shop, kDiamonds6, 6);
        } else {
            useShop(shop, shop->getMode() == 2 && !shop->startsAtDiamonds() ? kTopUp : kGoalCount,
                    0);
        }
        return true;
    }
    if (OnlineReward* reward = childOf<OnlineReward>(scene)) {
        Autoplay::tapItem(reward, "claim");
        return true;
    }
    if (scene->rewardReady == 1 && Autoplay::tapItem(scene, GameScene::kOnlineName)) return true;
    if (visit == 2 && !p.diamondsOpened && frame > 120) {
        p.diamondsOpened = true;
        return Autoplay::tapItem(scene, "recharge_diamonds");
    }
    return false;
}

void reset() {
    progress() = Progress();
}

}  // namespace AutoplayShop
