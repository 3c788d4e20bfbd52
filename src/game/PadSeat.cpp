/*
 * Turns the state and events of one pad into the touches and button presses the room already
 * understands. Button events go through onButton to the named buttons of the cannon station or the
 * scene, while update polls the sticks and triggers each frame, moves the marker and begins, moves
 * or ends a simulated touch there. Both paths first ask roomHearsThePad, so neither acts while the
 * room is not in play or its keys are taken. Losing the pad ends the touch at once.
 */
#include "game/PadSeat.h"

#include <algorithm>
#include <cmath>

#include "app/GameEvents.h"
#include "app/InputGuards.h"
#include "data/GameData.h"
#include "fish/FishLayer.h"
#include "game/CannonLayer.h"
#include "game/GameKeys.h"
#include "game/GameScene.h"
#include "hall/HallBase.h"
#include "tide/backend/sdl/SdlPads.h"
#include "tide/base/Ref.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerController.h"
#include "tide/scene/Label.h"
#include "tide/scene/Sprite.h"
#include "tide/services/Settings.h"

using namespace tide;
using Button = EventController::Button;
using Axis = EventController::Axis;

namespace {

// The first pad drives the player's seat.
constexpr int kPad = 0;

const PadState& pad() {
    return Director::getInstance()->getEventDispatcher()->getPadState(kPad);
}

// The skill a button picks, with LT held or not; -1: none.
int skillFor(Button button, bool modifier) {
    // LT swaps the whole set: without it the d-pad gives -1 and is left to move the marker, and
    // with it Y and X pick nothing.
    if (!modifier) {
        if (button == Button::Y) return CannonLayer::kFreeze;
        if (button == Button::X) return CannonLayer::kLock;
        return -1;
    }
    switch (button) {
        case Button::DPAD_UP:
            return CannonLayer::kSpeedUp;
        case Button::DPAD_LEFT:
            return CannonLayer::kAreaCannon;
        case Button::DPAD_RIGHT:
            return CannonLayer::kLaserCannon;
        case Button::DPAD_DOWN:
            return CannonLayer::kVipCannon;
        default:
            return -1;
    }
}

bool modifierHeld() {
    return pad().axis(Axis::TRIGGER_LEFT) >= PadSeat::kTriggerDown;
}

// The d-pad's push along one direction: -1, 0 or 1.
float dpad(Button less, Button more) {
    // Opposite directions held together cancel out to 0.
    return (pad().isDown(more) ? 1.0f : 0.0f) - (pad().isDown(less) ? 1.0f : 0.0f);
}

}  // namespace

std::function<void(int, float, float, int)> PadSeat::rumbleSink = [](int p, float low, float high,
                                                                      int ms) {
    SdlPads::getInstance().rumble(p, low, high, ms);
};

void PadSeat::rumble(const Shake& shake) {
    // The setting is read at each shake, so a change applies from the next one; it counts as on
    // when nothing is stored.
    if (!pad().connected || !Settings::getInstance()->getBool(Settings::kRumble, true)) return;
    if (rumbleSink) rumbleSink(kPad, shake.low, shake.high, shake.ms);
}

PadSeat* PadSeat::create(GameScene* scene) {
    return createAutoreleased<PadSeat>(scene);
}

float PadSeat::markerSpeed(float push) {
    // A stick pushed diagonally can measure more than 1, and the clamp holds it to full speed.
    const float p = std::clamp(std::fabs(push), 0.0f, 1.0f);
    if (p <= kDeadZone) return 0;
    // Rescales the push beyond the dead zone to 0..1, so speed rises from 0 at its edge without a
    // jump. A push of 0.6 gives t = 0.5 and 900 x 0.25 = 225 pixels a second.
    const float t = (p - kDeadZone) / (1.0f - kDeadZone);
    return kStickSpeed * t * t;
}

bool PadSeat::init(GameScene* scene) {
    _scene = scene;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    _marker = Vec2(visible.width / 2, visible.height / 2);

    _markerSprite = Sprite::create("jineng_suoding.png");
    // The picture may fail to load; the marker position then works on unseen, which is why later
    // uses of the sprite test it for null.
    if (_markerSprite) {
        _markerSprite->setPosition(_marker);
        _markerSprite->setScale(0.7f);
        _markerSprite->setColor(Color3B(120, 255, 160));
        _markerSprite->setVisible(pad().connected);
        addChild(_markerSprite);
    }
    _notice = Label::createWithSystemFont(
        GameData::sharedGameData()->stringFromKey("pad_disconnected"), HallBase::wordKind, 30);
    if (_notice) {
        _notice->setPosition(visible.width / 2, visible.height * 0.6f);
        _notice->setVisible(false);
        addChild(_notice, 1);
    }

    auto* listener = EventListenerController::create();
    listener->onConnected = [this](int p, Event*) {
        if (p == kPad) connected();
    };
    listener->onDisconnected = [this](int p, Event*) {
        if (p == kPad) disconnected();
    };
    listener->onButtonPressed = [this](int p, Button b, Event*) {
        if (p == kPad) onButton(b);
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    _events.add(GameEvents::SHAKESELF, [](EventCustom*) { rumble(kBigCatchShake); });
    _events.add(GameEvents::BOSSMUSIC, [](EventCustom*) { rumble(kBossShake); });
    scheduleUpdate();
    return true;
}

bool PadSeat::isShowingDisconnected() const {
    return _notice && _notice->isVisible();
}

// The station is tested here, so onButton may use getCannonLayer() without a check of its own.
bool PadSeat::roomHearsThePad() const {
    return _scene->isPlaying() && !_scene->isGameOver() && _scene->getCannonLayer() &&
           !keysAreTaken();
}

void PadSeat::connected() {
    if (_notice) _notice->setVisible(false);
    if (_markerSprite) _markerSprite->setVisible(true);
}

void PadSeat::disconnected() {
    // Has to be done here: update returns early without a pad, so nothing else would end the touch
    // and the cannon would go on firing.
    setFiring(false);
    _aButton = _trigger = false;
    if (_notice) _notice->setVisible(true);
    if (_markerSprite) _markerSprite->setVisible(false);
}

void PadSeat::onButton(Button button) {
    if (!roomHearsThePad()) return;
    CannonLayer* station = _scene->getCannonLayer();
    // Skills are tried first, with -1 meaning that the button picks none and falls through to the
    // switch below.
    if (const int skill = skillFor(button, modifierHeld()); skill >= 0) {
        GameKeys::press(station, CannonLayer::kSkillNames[skill]);
        return;
    }
    switch (button) {
        case Button::LEFT_SHOULDER:
            GameKeys::press(station, CannonLayer::kMinusName);
            break;
        case Button::RIGHT_SHOULDER:
            GameKeys::press(station, CannonLayer::kPlusName);
            break;
        case Button::START:
            // The settings and paytable buttons are looked up from the scene, the multiplier
            // buttons from the station.
            GameKeys::press(_scene, GameScene::kSettingsName);
            break;
        case Button::BACK:
            GameKeys::press(_scene, GameScene::kPaytableName);
            break;
        default:
            break;
    }
}

void PadSeat::setFiring(bool fire) {
    // Acts on a change only, so each onTouchBegan is matched by one onTouchEnded although update
    // calls this every frame.
    if (fire == _firing) return;
    _firing = fire;
    if (fire)
        _scene->onTouchBegan(_marker, true);
    else
        _scene->onTouchEnded();
}

void PadSeat::update(float dt) {
    const PadState& state = pad();
    if (!state.connected) return;
    _aButton = state.isDown(Button::A);
    const float trigger = state.axis(Axis::TRIGGER_RIGHT);
    // Two thresholds stop a trigger resting near one of them from flickering: at 0.4 a released
    // trigger stays released, while one that has reached 0.5 stays pressed until it falls below
    // 0.3.
    _trigger = _trigger ? trigger >= kTriggerUp : trigger >= kTriggerDown;
    // Under a pop-up the d-pad and stick steer its focus, not the marker; the A that closed it
    // does not fire until it is pressed again.
    if (!roomHearsThePad()) {
        setFiring(false);
        // Remembers a button held while the room was not listening. Without it, the A that closes
        // a pop-up would fire in the next frame.
        _heldOver = _aButton || _trigger;
        return;
    }
    // Clears only when A and the trigger are both up, so letting go of one while the other is held
    // does not allow fire yet.
    if (_heldOver && !_aButton && !_trigger) _heldOver = false;

    // The d-pad moves the marker unless LT makes it the skill pad.
    Vec2 velocity;
    const float sx = state.axis(Axis::LEFT_X), sy = state.axis(Axis::LEFT_Y);
    const float push = std::sqrt(sx * sx + sy * sy);
    // The speed test also guards the division, as a push of 0 gives speed 0. Dividing by push
    // leaves a pure direction, so the curve alone sets the speed.
    if (const float speed = markerSpeed(push); speed > 0)
        velocity = Vec2(sx / push * speed, sy / push * speed);
    if (!modifierHeld()) {
        // Adds to the stick's velocity: both pushed fully right give 900 + 450 = 1350 pixels a
        // second.
        velocity.x += dpad(Button::DPAD_LEFT, Button::DPAD_RIGHT) * kDpadSpeed;
        velocity.y += dpad(Button::DPAD_DOWN, Button::DPAD_UP) * kDpadSpeed;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 before = _marker;
    // Scaling by dt makes the speed independent of the frame rate, and the clamp keeps the marker
    // inside the visible area.
    _marker.x = std::clamp(_marker.x + velocity.x * dt, 0.0f, visible.width);
    _marker.y = std::clamp(_marker.y + velocity.y * dt, 0.0f, visible.height);
    if (_markerSprite) _markerSprite->setPosition(_marker);

    // Follows the marker's move, so a touch that begins in this frame starts at the new position.
    setFiring(!_heldOver && (_aButton || _trigger));
    if (_firing) {
        _scene->onTouchMoved(_marker);
    } else if (_marker != before && !FishLayer::bSuoding) {
        // Reached only when the marker has moved, so an idle pad leaves the cannon's aim alone;
        // while bSuoding is set, a move does not turn it either.
        _scene->cannonAimAt(_marker, 0);
    }
}
