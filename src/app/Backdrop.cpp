/*
 * Loads the picture, scales it evenly by the larger of the two side ratios and adds it to the
 * parent.
 */
#include "app/Backdrop.h"

#include <algorithm>

#include "tide/core/Director.h"
#include "tide/scene/Sprite.h"

using namespace tide;

Sprite* addBackdrop(Node* parent, const std::string& picture, int z) {
    Sprite* bg = Sprite::create(picture);
    if (!bg) return nullptr;
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size art = bg->getContentSize();
    // Empty art skips the division by zero; the 1.0f means larger art is never shrunk.
    if (art.width > 0 && art.height > 0)
        bg->setScale(std::max({1.0f, visible.width / art.width, visible.height / art.height}));
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    bg->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    parent->addChild(bg, z);
    return bg;
}
