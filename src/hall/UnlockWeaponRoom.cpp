/*
 * Builds the card of one skill-cannon tier from a single number that holds both cannon and level.
 * The set-up splits that number and uses the parts in data keys and picture names. The pictures
 * and labels hang on the background, so colour and scale can be set only after it exists.
 */
#include "hall/UnlockWeaponRoom.h"

#include <string>

#include "app/DigitLabel.h"
#include "data/GameData.h"
#include "tide/actions/ActionInterval.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

UnlockWeaponRoom* UnlockWeaponRoom::create(int kind) {
    return createAutoreleased<UnlockWeaponRoom>(kind);
}

bool UnlockWeaponRoom::init(int kind) {
    if (!Node::init()) return false;
    _kind = kind;
    const bool laser = isLaser();
    // Laser kinds 6, 8 and 10 become levels 1, 3 and 5; area kinds are the level already. This
    // level goes into the data keys and is the number drawn on the card.
    _needLevel = laser ? kind - 5 : kind;
    const std::string prefix = laser ? "jgp" : "fwp";
    GameData* data = GameData::sharedGameData();
    _custZuan = data->intFromKey(prefix + "_zuanshi_" + std::to_string(_needLevel));
    // Picture names count tiers from one: laser kind 8 gives (8 - 4) / 2 = 2, and area kind 3
    // gives (3 + 1) / 2 = 2.
    const int look = laser ? (kind - 4) / 2 : (kind + 1) / 2;

    _background = ShotKinds::pictureOrEmpty("unlock_bg.png");
    addChild(_background);
    _background->setScale(0.1f);
    _background->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.1f, 0.95f)));
    // These two kinds are the third tier of each cannon.
    if (kind == 5 || kind == 10) {
        Sprite* top = ShotKinds::pictureOrEmpty("jineng_tag.png");
        top->setPosition(160, 95);
        _background->addChild(top, 3);
    }
    const std::string n = std::to_string(look);
    Sprite* title =
        ShotKinds::pictureOrEmpty((laser ? "jiguang_title_" : "fanwei_title_") + n + ".png");
    title->setPosition(97, 226);
    _background->addChild(title, 1);
    Sprite* cannon = ShotKinds::pictureOrEmpty((laser ? "paojiguang" : "paofanwei") + n + ".png");
    cannon->setPosition(97, 147);
    cannon->setScale(0.8f);
    _background->addChild(cannon, 1);
    LabelAtlas* level = digitLabel(std::to_string(_needLevel), "img/style_num_4.png", 24, 37);
    level->setPosition(156, 50);
    level->setScale(0.7f);
    _background->addChild(level, 2);
    LabelAtlas* power =
        digitLabel(data->stringFromKey(prefix + "_weili_" + std::to_string(_needLevel)),
                   "img/style_num_4.png", 24, 37);
    power->setAnchorPoint(Vec2(0.5f, 0.5f));
    power->setPosition(39, 24);
    power->setScale(0.5f);
    _background->addChild(power, 2);
    return true;
}

void UnlockWeaponRoom::setColor(const Color3B& color) {
    Node::setColor(color);
    _background->setColor(color);
    // Going through the children reaches the labels as well as the pictures, none of which is kept
    // in a variable after init.
    for (Node* child : _background->getChildren()) child->setColor(color);
}

void UnlockWeaponRoom::setCardScale(float scale) {
    // A growth still running would overwrite the new scale.
    _background->stopAllActions();
    _background->setScale(scale);
}
