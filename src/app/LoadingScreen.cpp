/*
 * Fills a given layer with backdrop, logo, tip and progress bar, and returns the bar for the
 * caller to move. The layer owns the bar, so the returned pointer is good only while the bar stays
 * its child.
 */
#include "app/LoadingScreen.h"

#include <cstdio>

#include "app/Backdrop.h"
#include "app/Random.h"
#include "tide/core/Director.h"
#include "tide/scene/Layer.h"
#include "tide/scene/ProgressTimer.h"
#include "tide/scene/Sprite.h"

using namespace tide;

ProgressTimer* buildLoadingScreen(Layer* layer) {
    const Size size = Director::getInstance()->getVisibleSize();
    addBackdrop(layer, "img/hall_bg.png");
    if (Sprite* logo = Sprite::create("img/common_icon.png")) {
        logo->setPosition(size.width / 2, size.height * 0.6f);
        layer->addChild(logo);
    }
    char tip[32];
    std::snprintf(tip, sizeof tip, "Match_tishi%d.png",
                  static_cast<int>(Random::fraction() * 8.99f + 1));
    if (Sprite* tipSprite = Sprite::create(tip)) {
        tipSprite->setPosition(size.width / 2, 100);
        tipSprite->setScale(0.8f);
        layer->addChild(tipSprite);
    }
    Sprite* barPicture = Sprite::create("img/jindutiao.png");
    // An empty sprite stands in for a missing picture, so callers still get a bar to update.
    if (!barPicture) barPicture = Sprite::create();
    ProgressTimer* bar = ProgressTimer::create(barPicture);
    bar->setType(ProgressTimer::Type::BAR);
    // Anchored at the left edge and changing in width only, the bar grows from left to right.
    bar->setMidpoint(Vec2(0.0f, 0.5f));
    bar->setBarChangeRate(Vec2(1.0f, 0.0f));
    bar->setPercentage(0);
    bar->setPosition(size.width / 2, 52);
    layer->addChild(bar);
    return bar;
}
