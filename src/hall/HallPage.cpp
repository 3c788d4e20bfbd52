/*
 * Moves the hall's pages by actions on the page node and works out where their content fits
 * vertically. A page's arrival and departure cancel each other, since both first stop whatever the
 * page is running. The scene change tears the old layer down before the new scene is made.
 */
#include "hall/HallPage.h"

#include <algorithm>

#include "app/GameEvents.h"
#include "data/StaticFunc.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/scene/Menu.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Scene.h"

using namespace tide;

namespace HallPage {

// Stopping the actions also drops an unfinished departure, whose last step would hide the page
// again.
void arrive(Node* page) {
    page->stopAllActions();
    page->setVisible(true);
    // The rest position is (0, 0); a page waits one screen height below it.
    page->runAction(MoveTo::create(kSlideSeconds, Vec2(0, 0)));
}

// The request goes out before the slide, so the target page can arrive while this one sinks. If
// arrive() interrupts the slide, `whenDown` is not run.
void leave(Node* page, int targetPage, std::function<void()> whenDown) {
    const float height = Director::getInstance()->getVisibleSize().height;
    page->stopAllActions();
    page->runAction(Sequence::create(
        CallFunc::create(
            [targetPage] { GameEvents::dispatchNumber(GameEvents::HALLSCENE, targetPage); }),
        MoveTo::create(kSlideSeconds, Vec2(0, -height)), CallFunc::create([whenDown] {
            if (whenDown) whenDown();
        }),
        Hide::create()));
}

void addBackButton(Node* page) {
    const Size size = Director::getInstance()->getVisibleSize();
    auto* back = MenuItemImage::create("hall_exit.png", "hall_exit_d.png", [page](Ref*) {
        StaticFunc::buttonSound();
        leave(page, 1);
    });
    if (!back) return;
    back->setName(kBackName);
    back->setPosition(45, size.height - 130);
    Menu* menu = Menu::create(back);
    menu->setPosition(0, 0);
    page->addChild(menu, 20);
}

float bottomRowY(float height) {
    return 0.1f * std::min(height, 576.0f);
}

Fit fitBetweenBars(float height, float preferredY, float below, float above, bool nearCorners,
                   float scale) {
    // At height 576 the limits are 95.6 and 480. A front carousel card at 144 reaches down to 94,
    // which passes only through the slack of 2.
    const float bottomRow = bottomRowY(height) + 38;
    const float bottom = nearCorners ? std::max(bottomRow, 110.0f) : bottomRow;
    const float top = height - 96;  // the counters' bar, the player's plate, the free gold
    constexpr float kSlack = 2;
    if (preferredY - below * scale >= bottom - kSlack && preferredY + above * scale <= top + kSlack)
        return {preferredY, scale};
    const float fitted = std::min(scale, (top - bottom) / (below + above));
    return {(bottom + top) / 2 - fitted * (above - below) / 2, fitted};
}

// `next` runs after the children are gone, so it must not use them.
void leaveHall(Node* layer, const std::function<Scene*()>& next) {
    layer->stopAllActions();
    layer->removeAllChildren();
    layer->unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    Director::getInstance()->replaceScene(next());
}

}  // namespace HallPage
