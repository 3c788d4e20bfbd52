/*
 * Centres the background picture on the given layer and puts the title above it at z 10, 60 points
 * below the top edge. When the picture cannot be loaded, the title still appears.
 */
#include "game/PlaceholderScreen.h"

#include "hall/HallBase.h"
#include "tide/core/Director.h"
#include "tide/scene/Label.h"
#include "tide/scene/Layer.h"
#include "tide/scene/Sprite.h"

using namespace tide;

void buildPlaceholderScreen(Layer* layer, const std::string& title) {
    const Size size = Director::getInstance()->getVisibleSize();
    if (Sprite* bg = Sprite::create("img/hall_bg.png")) {
        bg->setPosition(size.width / 2, size.height / 2);
        layer->addChild(bg);
    }
    Label* label = Label::createWithSystemFont(title, HallBase::wordKind, 40);
    label->setPosition(size.width / 2, size.height - 60);
    layer->addChild(label, 10);
}
