// The built-in player's skill, mission and unlocking steps (see AutoplaySkills.h).
#include "app/AutoplaySkills.h"

#include <string>

#include "app/Autoplay.h"
#include "data/StaticFunc.h"
#include "fish/Fish.h"
#include "fish/FishLayer.h"
#include "game/BossMission.h"
#include "game/CannonLayer.h"
#include "game/GameScene.h"
#include "game/Mission.h"
#include "hall/HallBase.h"
#include "hall/UnLockLayer.h"
#include "hall/UnlockPanel.h"
#include "hall/UnlockRoom.h"
#include "hall/UnlockWeapon.h"
#include "shop/Gongxi.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/MenuItem.h"

using namespace tide;

namespace AutoplaySkills {

namespace {

constexpr int kTouchId = 8;
constexpr int kSkillEvery = 240;    // frames between two skills
constexpr int kOnlineEvery = 1200;  // frames between two presses of the online button
// 60 frames a second for 90 seconds, 5400 frames.
constexpr int kLongVisit = 60 * 90;
// Skills in turn wait while the quzopl.txt count is below this; the golden fish's lock and
// speed-up in room() do not look at it.
constexpr int kDiamondReserve = 60;

// Progress kept between ticks, since a step does one thing and returns. Both hall screens count in
// the same screenStep, so hall() zeroes it before opening either. nextSkill carries over from
// visit to visit until reset().
struct Walk {
    int nextSkill = 0;
    bool unlockDone = false;
    bool weaponDone = false;
    int screenStep = 0;
};

Walk& walk() {
    static Walk w;
    return w;
}

// A finger that goes down at `from`, slides to `to` and lifts, all at once.
void drag(const Vec2& from, const Vec2& to) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->handleTouchBegan(kTouchId, from);
    // The halfway move comes first, so the slide arrives as two moves under one touch id instead
    // of a single jump.
    events->handleTouchMoved(kTouchId, (from + to) * 0.5f);
    events->handleTouchMoved(kTouchId, to);
    events->handleTouchEnded(kTouchId, to);
}

// Presses only a button that is shown and enabled. False means nothing was pressed, and the caller
// then opens the screen itself or tries another button.
bool tapOrCall(MenuItem* item) {
    if (!item || !item->isVisible() || !item->isEnabled()) return false;
    Autoplay::press(Autoplay::worldCentre(item));
    return true;
}

bool goldenFishInView(GameScene* scene) {
    const Size v = Director::getInstance()->getVisibleSize();
    for (Fish* fish : scene->getFishLayer()->fishList) {
        if (fish->dead || fish->kind != 51) continue;
        const Vec2 p = fish->getCollisionPoint();
        // Margins keep out fish at the edges: in a 1024 by 576 view the point must lie between 40
        // and 894 across and 120 and 536 up.
        if (p.x > 40 && p.y > 120 && p.x < v.width - 130 && p.y < v.height - 40) return true;
    }
    return false;
}

// Does one thing per tick: closes a message, drags the strip, taps the card or leaves. It returns
// true throughout, so the hall walk waits until the screen is gone.
bool unlockScreenStep(UnLockLayer* screen) {
    if (Autoplay::closeMessage(screen) || screen->isBusy()) return true;
    Walk& w = walk();
    const int next = StaticFunc::getInstance()->getFileData("gameMaxPao.txt");
    // The bound on next keeps the card index below kCards. Six tries, drags and tap together, are
    // the limit, so a card that never comes into the window cannot hold up the walk.
    if (!w.unlockDone && next < UnLockLayer::kCards && w.screenStep < 6) {
        ++w.screenStep;
        UnlockRoom* card = screen->getCards()[static_cast<size_t>(next)];
        const Vec2 at = card->getParent()->convertToWorldSpace(card->getPosition());
        // The press goes ahead only if the point really hits the wanted card; otherwise the strip
        // moves one card width and the next tick measures again.
        if (screen->cardAt(at) == next) {
            Autoplay::press(at);
            // Set on the press whatever comes of it: one attempt a visit, and the next free tick
            // leaves the screen.
            w.unlockDone = true;
        } else {
            // Bring the card into the window: drag the strip by one card towards it.
            const Size v = Director::getInstance()->getVisibleSize();
            const Vec2 middle(v.width / 2, v.height / 2);
            drag(middle, middle - Vec2(UnlockRoom::kWidth, 0));
        }
        return true;
    }
    w.unlockDone = true;
    // Without an exit button to tap the screen is removed directly, or hall() would find it again
    // on every tick.
    if (!Autoplay::tapItem(screen, UnlockPanel::kExitName)) screen->removeFromParent();
    return true;
}

bool weaponScreenStep(UnlockWeapon* screen) {
    if (Autoplay::closeMessage(screen)) return true;
    Walk& w = walk();
    // A step is used up even when its button could not be tapped, so the sequence always reaches
    // the exit; ticks spent on closing a message do not count.
    switch (w.screenStep++) {
        case 0:
            Autoplay::tapItem(screen, UnlockWeapon::kAreaButtonName);
            return true;
        case 1:
            Autoplay::tapItem(screen, UnlockWeapon::kNextName);
            return true;
        case 2:
            return true;  // the page slides
        case 3:
            Autoplay::tapItem(screen, UnlockWeapon::kLaserButtonName);
            return true;
        case 4:
            Autoplay::tapItem(screen, UnlockWeapon::kPreviousName);
            return true;
        default:
            w.weaponDone = true;
            if (!Autoplay::tapItem(screen, UnlockPanel::kExitName)) screen->removeFromParent();
            return true;
    }
}

}  // namespace

void reset() {
    walk() = Walk{};
}

bool hall(HallBase* hall, bool arrived) {
    Walk& w = walk();
    if (arrived) {
        w.unlockDone = w.weaponDone = false;
        w.screenStep = 0;
    }
    // Open screens come before the flags: unlockDone is already true while the multiplier screen
    // still waits for its exit tap.
    if (auto* screen = Autoplay::find<UnLockLayer>(hall)) return unlockScreenStep(screen);
    if (auto* screen = Autoplay::find<UnlockWeapon>(hall)) return weaponScreenStep(screen);
    if (!w.unlockDone) {
        w.screenStep = 0;
        if (!tapOrCall(hall->bottomItem(HallBase::kUnlock))) hall->unlock();
        return true;
    }
    if (!w.weaponDone) {
        // The multiplier screen leaves its own count behind. After one drag and one tap it is 2,
        // and the weapon steps would start at case 2, skipping the first two taps.
        w.screenStep = 0;
        if (!tapOrCall(hall->bottomItem(HallBase::kSkillCannons))) hall->jineng();
        return true;
    }
    return false;
}

// Acts on every 20th frame, at most one action each time, in order of urgency. The remainders 600
// and 120 used below are multiples of 20; others would never get past this test.
bool room(GameScene* scene, int framesOnScreen) {
    // Single rooms only: matches and duels have their own steps.
    if (GameScene::cGameType != 0 || !scene->isPlaying() || framesOnScreen % 20 != 0) return false;
    CannonLayer* station = scene->getCannonLayer();
    if (!station) return false;
    // The station's notices: the VIP cannon's offer is confirmed (the shop opens, and the
    // player closes it), the others tapped away.
    if (Node* notice = station->getChildByTag(CannonLayer::kNoticeTag)) {
        if (!Autoplay::tapItem(notice, "bushi_vip_confirm")) Autoplay::closeMessage(station);
        return true;
    }
    for (Node* child : scene->getChildren()) {
        auto* box = dynamic_cast<Gongxi*>(child);
        // A box already closing is passed over, so it is not tapped again while it goes away.
        if (box && child->getLocalZOrder() == 2100 && !box->isClosing()) {
            Autoplay::closeMessage(scene);
            return true;
        }
    }
    // Due at frames 600, 1800, 3000. Frame 600 is also a skill's turn (600 % 240 = 120); if the
    // online button is pressed, that skill waits until frame 840.
    if (framesOnScreen % kOnlineEvery == 600 && Autoplay::tapItem(scene, GameScene::kOnlineName)) {
        return true;
    }
    // The golden fish: the lock brings every shot to it, the speed-up brings more of them.
    if (goldenFishInView(scene)) {
        // The speed-up gets its chance only when the lock cannot be pressed; if neither can, the
        // steps below still run.
        if (tapOrCall(station->skillButton(CannonLayer::kLock))) return true;
        if (tapOrCall(station->skillButton(CannonLayer::kSpeedUp))) return true;
    }
    // Skills in turn, keeping diamonds for the golden fish.
    if (framesOnScreen % kSkillEvery == 120 &&
        StaticFunc::getInstance()->getFileData("quzopl.txt") >= kDiamondReserve) {
        Walk& w = walk();
        const int skill = w.nextSkill;
        // Moves on before the press, so a skill whose button is disabled loses its turn instead of
        // blocking the others.
        w.nextSkill = (w.nextSkill + 1) % CannonLayer::kSkills;
        return tapOrCall(station->skillButton(static_cast<CannonLayer::Skill>(skill)));
    }
    return false;
}

// Each wish searches the whole list before the next is tried, so a golden fish at the end still
// beats a mission fish at the front.
Fish* preferredTarget(GameScene* scene, const std::vector<Fish*>& live) {
    if (GameScene::cGameType != 0) return nullptr;
    for (Fish* fish : live) {
        if (fish->kind == 51) return fish;
    }
    if (Mission* mission = scene->mission) {
        const int target = Mission::targetFor(mission->level());
        for (Fish* fish : live) {
            for (int row = 0; row < Mission::kRows; ++row) {
                // A row that has reached its target no longer attracts shots. Among the unfinished
                // rows the first matching fish in `live` wins, not the first row.
                if (fish->kind == mission->kind(row) && mission->caught(row) < target) return fish;
            }
        }
    }
    if (scene->bossMission) {
        for (Fish* fish : live) {
            if (fish->kind == 25) return fish;
        }
    }
    return nullptr;
}

int visitFrames(int visit) {
    // Visit 1 is odd too, hence the first test: 1 and 2 are normal, 3 long, 4 normal, 5 long.
    return visit > 1 && visit % 2 == 1 ? kLongVisit : Autoplay::kFramesPerVisit;
}

bool mayLeave(GameScene* scene) {
    // The flag and the count alone are not enough: a begin or end callback still scheduled also
    // keeps the visit going.
    return !StaticFunc::isDoubleTime && scene->doubleCount < 0 &&
           !scene->isScheduled("beginDoubleCalTime") && !scene->isScheduled("endDoubleTime");
}

}  // namespace AutoplaySkills
