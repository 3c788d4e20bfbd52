/*
 * Picks switch pictures from the shown state in StaticFunc and puts them on menu buttons, deriving
 * each pressed picture from the normal one's name.
 */
#include "app/SoundSwitches.h"

#include "data/StaticFunc.h"
#include "tide/scene/MenuItem.h"
#include "tide/scene/Sprite.h"

using namespace tide;

std::string SoundSwitches::musicPicture() {
    return StaticFunc::musicShownOn() ? "menu_item_2.png" : "menu_item_2d.png";
}

std::string SoundSwitches::effectsPicture() {
    return StaticFunc::effectsShownOn() ? "menu_item_5.png" : "menu_item_5d.png";
}

std::string SoundSwitches::pressedPicture(const std::string& picture) {
    const size_t dot = picture.rfind(".png");
    // The crossed-out "menu_item_2d.png" becomes "menu_item_2d_d.png"; a name without ".png" is
    // returned unchanged.
    return dot == std::string::npos ? picture : picture.substr(0, dot) + "_d.png";
}

void SoundSwitches::show(MenuItemSprite* item, const std::string& picture) {
    if (!item) return;
    // Each image is replaced only if its picture loads, so a missing one leaves the button's old
    // look.
    if (Sprite* up = Sprite::create(picture)) item->setNormalImage(up);
    if (Sprite* down = Sprite::create(pressedPicture(picture))) item->setSelectedImage(down);
}

void SoundSwitches::showBoth(MenuItemSprite* music, MenuItemSprite* effects) {
    show(music, musicPicture());
    show(effects, effectsPicture());
}
