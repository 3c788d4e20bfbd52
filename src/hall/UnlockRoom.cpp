/*
 * Builds a multiplier card from keyed game data and the saved unlock count, in a locked or an
 * unlocked look. The pictures and labels hang on the background, so scaling that one sprite scales
 * the whole card, while a colour is passed to the main pictures one by one. The price label is
 * created only for a card that starts locked and is null otherwise.
 */
#include "hall/UnlockRoom.h"

#include <string>

#include "app/DigitLabel.h"
#include "data/GameData.h"
#include "data/StaticFunc.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/resources/SpriteFrame.h"
#include "tide/resources/SpriteFrameCache.h"
#include "tide/scene/LabelAtlas.h"
#include "tide/scene/Sprite.h"
#include "weapons/ShotKinds.h"

using namespace tide;

namespace {

const Color3B kGrey(160, 160, 160);

Sprite* onCard(Node* card, Sprite* sprite, const Vec2& at, int z = 1) {
    sprite->setPosition(at);
    card->addChild(sprite, z);
    return sprite;
}

}  // namespace

UnlockRoom* UnlockRoom::create(int kind) {
    return createAutoreleased<UnlockRoom>(kind);
}

bool UnlockRoom::init(int kind) {
    if (!Node::init()) return false;
    GameData* data = GameData::sharedGameData();
    const std::string n = std::to_string(kind);
    _kind = kind;
    _custZuan = data->intFromKey("bljs_zuanshi_" + n);
    _needLevel = data->intFromKey("bljs_dj_" + n);
    // A count of 3 opens kinds 1 to 3, so kind 3 is unlocked here and kind 4 is locked.
    _isLock = StaticFunc::getInstance()->getFileData("gameMaxPao.txt") < kind;

    _background = ShotKinds::pictureOrEmpty("unlock_bg.png");
    // A background without a width is given 194 by 300 points, so the card still has a size.
    if (_background->getContentSize().width <= 0)
        _background->setContentSize(Size(kWidth - 10, kHeight - 50));
    addChild(_background);
    _background->setScale(0.1f);
    // The card grows slightly past its resting scale and settles at 0.9, the same value
    // UnLockLayer::onTouchEnded restores after a touch.
    _background->runAction(
        Sequence::create(ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.1f, 0.9f)));
    _title = onCard(_background, ShotKinds::pictureOrEmpty(data->stringFromKey("bljs_title_" + n)),
                    Vec2(97, 226));
    _cannon = onCard(_background, ShotKinds::pictureOrEmpty(data->stringFromKey("bljs_pao_" + n)),
                     Vec2(97, 147));
    _lockIcon =
        onCard(_background, ShotKinds::pictureOrEmpty("hall_room_lock.png"), Vec2(26, 240), 2);
    _lockIcon->setScale(0.4f);
    LabelAtlas* level = digitLabel(std::to_string(_needLevel), "img/style_num_4.png", 24, 37);
    level->setPosition(156, 50);
    level->setScale(0.7f);
    _background->addChild(level, 2);
    LabelAtlas* rate =
        digitLabel(data->stringFromKey("bljs_rate_" + n), "img/style_num_4.png", 24, 37);
    rate->setAnchorPoint(Vec2(0.5f, 0.5f));
    rate->setPosition(39, 24);
    rate->setScale(0.5f);
    _background->addChild(rate, 2);
    if (_isLock) {
        _button = onCard(_background, ShotKinds::pictureOrEmpty("unlock_btn.png"), Vec2(97, -43));
        _price = digitLabel(std::to_string(_custZuan), "img/style_num_5.png", 36, 44);
        _price->setAnchorPoint(Vec2(0.5f, 0.5f));
        _price->setScale(0.6f);  // beside the button's diamond, up to three digits
        _price->setPosition(110, 35);
        _button->addChild(_price);
        // The grey comes last because setColor reaches only pictures that are already stored, the
        // button among them.
        setColor(kGrey);
    } else {
        _lockIcon->setVisible(false);
        _button = onCard(_background, ShotKinds::pictureOrEmpty("unlock_btn_h.png"), Vec2(97, -43));
    }
    return true;
}

void UnlockRoom::setColor(const Color3B& color) {
    Node::setColor(color);
    for (Sprite* part : {_background, _title, _cannon, _button}) {
        // The null check allows a call before init has filled in the pictures.
        if (part) part->setColor(color);
    }
}

void UnlockRoom::setCardScale(float scale) {
    // The opening growth has to stop first, or it would go on overwriting the scale set here.
    _background->stopAllActions();
    _background->setScale(scale);
}

float UnlockRoom::getCardScale() const {
    return _background->getScale();
}

// The lock flag changes at once, but the look follows only when the cannon's half-second swell is
// over; in between, getIsLock() is already false on a card still drawn grey.
void UnlockRoom::unlock() {
    _isLock = false;
    _cannon->runAction(Sequence::create(
        ScaleTo::create(0.25f, 1.5f), ScaleTo::create(0.25f, 1.0f), CallFunc::create([this] {
            setColor(Color3B(255, 255, 255));
            _lockIcon->setVisible(false);
            // The label is hidden rather than removed, so getPriceLabel() keeps returning a live
            // label.
            if (_price) _price->setVisible(false);
            // If the cache lacks the frame, the button simply keeps its old picture.
            if (SpriteFrame* done =
                    SpriteFrameCache::getInstance()->getSpriteFrameByName("unlock_btn_h.png")) {
                _button->setSpriteFrame(done);
            }
        })));
}
