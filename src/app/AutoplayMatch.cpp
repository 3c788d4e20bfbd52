#include "app/AutoplayMatch.h"

#include <string>

#include "app/Autoplay.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/Paytable.h"
#include "hall/HallBase.h"
#include "hall/HallBisai.h"
#include "hall/HallDuizhan.h"
#include "hall/HallPage.h"
#include "hall/HallRoom.h"
#include "tide/core/Director.h"
#include "tide/scene/MenuItem.h"
#include "tide/ui/PageView.h"

using namespace tide;

namespace AutoplayMatch {

namespace {

constexpr int kMatchCard = 1;
constexpr int kDuelCard = 2;

// A touch on carousel card `card` wherever it stands: the front one enters, a side one turns.
void pressCard(HallRoom* carousel, int card) {
    const Size v = Director::getInstance()->getVisibleSize();
    const int front = carousel->getCurrentIndex();
    if (card == front) {
        Autoplay::press(Vec2(v.width / 2, v.height / 4 + 100));
    } else if (card == (front + 1) % 3) {
        Autoplay::press(Vec2(0.175f * v.width, 0.3f * v.height));
    } else {
        Autoplay::press(Vec2(0.825f * v.width, 0.3f * v.height));
    }
}

// A refusal on the hall: it is closed and the page left by its back button for the carousel,
// where the next way to play begins.
bool refused(HallBase* hall, Node* page, std::initializer_list<int> tags) {
    for (int tag : tags) {
        if (!hall->getChildByTag(tag)) continue;
        hall->removeChildByTag(tag);
        if (page && !Autoplay::tapItem(page, HallPage::kBackName)) HallPage::leave(page, 1);
        return true;
    }
    return false;
}

}  // namespace

HallStep walkHall(HallBase* hall) {
    const Size v = Director::getInstance()->getVisibleSize();
    if (refused(hall, hall->getMatchPage(), {HallBisai::kRefusalTag, HallBisai::kVipNoticeTag})) {
        return HallStep::Refused;
    }
    HallBisai* page = hall->getMatchPage();
    if (page && page->isVisible() && page->getPositionY() == 0) {
        if (page->getPageView()->isGliding()) return HallStep::Walking;
        const int room = HallBisai::returnRoomId();
        if (page->getCurrentPage() != room) {
            Autoplay::press(Autoplay::worldCentre(page->getArrow(true)));
        } else if (!Autoplay::tapItem(page, "enterRoom" + std::to_string(room))) {
            page->enterRoom(room);  // without the button's picture, its action
        }
        return HallStep::Walking;
    }
    HallRoom* carousel = hall->getHallRoom();
    if (!carousel->isVisible() || carousel->getPositionY() != 0 || HallBase::isMoveing) {
        return HallStep::Walking;
    }
    pressCard(carousel, kMatchCard);
    (void)v;
    return HallStep::Walking;
}

HallStep walkDuelHall(HallBase* hall) {
    // Taps on the duel page this visit: another card, then the quick-choice card twice.
    static int taps = 0;
    if (refused(hall, hall->getDuelPage(), {HallDuizhan::kRefusalTag})) return HallStep::Refused;
    HallDuizhan* page = hall->getDuelPage();
    if (page && page->isVisible() && page->getPositionY() == 0) {
        const int room = HallDuizhan::returnRoom();
        const int card = taps == 0 ? (room + 1) % HallDuizhan::kRooms : room;
        ++taps;
        if (tide::MenuItem* item = page->getCard(card)) {
            Autoplay::press(Autoplay::worldCentre(item));
        } else if (taps >= 3) {
            page->speedEnterRoom();  // without the cards' pictures, the start button's entry
        }
        return HallStep::Walking;
    }
    taps = 0;
    HallRoom* carousel = hall->getHallRoom();
    if (!carousel->isVisible() || carousel->getPositionY() != 0 || HallBase::isMoveing) {
        return HallStep::Walking;
    }
    pressCard(carousel, kDuelCard);
    return HallStep::Walking;
}

bool play(GameScene* scene, int framesOnScreen) {
    // The shop that opened when the coins ran out goes first (the shooting player closes it).
    if (scene->getChildByTag(GameScene::kShopTag)) return false;
    if (scene->isGameOver()) {
        if (framesOnScreen % 30 == 0) {
            // A panel left open over the results (paytable, help, service) is closed first.
            if (Paytable::close(scene)) return true;
            for (Node* child : scene->getChildren()) {
                if (child->getLocalZOrder() >= 1000 && Autoplay::tapItem(child, "close")) {
                    return true;
                }
            }
            if (!Autoplay::tapItem(scene, CannonLayer::kResultsConfirmName)) {
                Autoplay::tapItem(scene, CannonLayer::kWheelConfirmName);
            }
        }
        return true;
    }
    // Once early on, after it slid out by itself: the scoreboard in, and out again.
    if (GameScene::cGameType == 1 && (framesOnScreen == 60 * 7 || framesOnScreen == 60 * 9)) {
        if (MenuItem* board = scene->getScoreboard()) {
            const Rect box = board->getBoundingBox();
            const Vec2 corner = board->getParent()->convertToWorldSpace(
                Vec2(box.getMaxX() - 20, box.getMaxY() - 20));
            Autoplay::press(corner);
            return true;
        }
    }
    return false;
}

}  // namespace AutoplayMatch
