/*
 * Runs a three-card carousel in which one index decides the place of every card. displayRoom()
 * slides the cards to the places spot() gives, and the touch handling tests against the same
 * places, so taps match what is seen. HallBase::isMoveing blocks input during a slide, and
 * `_ready` blocks a second entry while the page is leaving.
 */
#include "hall/HallRoom.h"

#include <algorithm>

#include "data/PlayerPrefs.h"
#include "data/StaticFunc.h"
#include "hall/HallBase.h"
#include "hall/HallPage.h"
#include "hall/HallRoomNode.h"
#include "tide/ui/FocusRing.h"
#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"

using namespace tide;

HallRoom* HallRoom::create() {
    return createAutoreleased<HallRoom>();
}

int HallRoom::returnRoomId() {
    return std::min(2, std::max(0, PlayerPrefs::getInt("hall_room_index")));
}

bool HallRoom::init() {
    if (!Layer::init()) return false;
    _size = Director::getInstance()->getVisibleSize();
    // The cards start stacked on one point; the displayRoom() call at the end of init spreads them
    // out, so it must come after this loop.
    for (int i = 0; i < 3; ++i) {
        _cards[i] = HallRoomNode::create(i + 1);
        _cards[i]->setPosition(_size.width / 2, _size.height / 4);
        addChild(_cards[i], 1, i + 1);
        ui::FocusRing::makeFocusable(_cards[i], [this, i] { pressCard(i); });
    }

    auto* touch = EventListenerTouchOneByOne::create();
    // The page in front owns the touch; the pages behind it never see it.
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    touch->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch,
                                                                                          this);
    _index = returnRoomId();
    displayRoom(_index);
    return true;
}

HallRoom::Spot HallRoom::spot(const Size& visible, Slot slot) {
    // A card at scale 1 spans from the foot of its title ribbon, 50 points under its reference
    // point, to the top of its frame, 355 over it; the frame's top edge may tuck 20 points
    // under the top bar.
    // Where the cards must shrink for a short screen (21:9), the whole frame stands clear of
    // both bars and of the start button instead.
    const float w = visible.width, h = visible.height;
    const bool front = slot == kFront;
    const float preferredY = front ? 0.25f * h : 0.3f * h, scale = front ? 1.0f : 0.85f;
    // At height 576 the front card keeps y 144 and scale 1. At height 440 the first fit shrinks it
    // to about 0.68, so the second one, with the full frame, applies: 262 / 460 gives about 0.57,
    // and y is about 142.
    HallPage::Fit fit = HallPage::fitBetweenBars(h, preferredY, 50, 335, !front, scale);
    if (fit.scale < scale) fit = HallPage::fitBetweenBars(h, preferredY, 105, 355, !front, scale);
    return {Vec2(front ? 0.5f * w : slot == kLeft ? 0.175f * w : 0.825f * w, fit.y), fit.scale};
}

void HallRoom::displayRoom(int index) {
    // Wraps any index into 0..2, negative ones too: -1 becomes 2 and 3 becomes 0.
    index = ((index % 3) + 3) % 3;
    _index = index;
    HallBase::isMoveing = true;

    const Size s = _size;
    auto sideways = [this](HallRoomNode* card, const Spot& to, bool releases) {
        // Stopping the actions drops an unfinished slide together with its release of the flag;
        // the new slide to the right brings its own.
        card->stop_down();
        card->stopAllActions();
        card->runAction(Sequence::create(Spawn::create(MoveTo::create(kSlideSeconds, to.at),
                                                       ScaleTo::create(kSlideSeconds, to.scale)),
                                         CallFunc::create([this, card, releases] {
                                             reorderChild(card, 4);
                                             if (releases) HallBase::isMoveing = false;
                                         })));
    };
    // With index 0 in front, card 2 goes right and card 1 left. All slides last equally long, so
    // one release, by the right card, is enough.
    sideways(_cards[(index + 2) % 3], spot(s, kRight), true);
    sideways(_cards[(index + 1) % 3], spot(s, kLeft), false);

    HallRoomNode* front = _cards[index];
    front->stopAllActions();
    // The front card is raised above the side cards' 4 at once, so that it passes over them while
    // sliding.
    reorderChild(front, 5);
    const Spot ahead = spot(s, kFront);
    front->runAction(Sequence::create(Spawn::create(MoveTo::create(kSlideSeconds, ahead.at),
                                                    ScaleTo::create(kSlideSeconds, ahead.scale)),
                                      CallFunc::create([front] { front->move_up(); })));

    PlayerPrefs::setInt("hall_room_index", index);
    PlayerPrefs::flush();
    static const char* const kVoices[3] = {"hall_room_12", "hall_room_9", "hall_room_8"};
    StaticFunc::playSound(kVoices[index]);
}

// Adding 2 modulo 3 is one step back, which brings the right-hand card to the front.
void HallRoom::showLastRoom() {
    displayRoom((_index + 2) % 3);
}

void HallRoom::showNextRoom() {
    displayRoom((_index + 1) % 3);
}

// Index 0..2 opens page 2..4. `_ready` stays false until the page is down, so a second tap during
// the slide cannot ask for a page again.
void HallRoom::enterRoom(int index) {
    if (!_ready || index < 0 || index > 2) return;
    _ready = false;
    HallPage::leave(this, index + 2, [this] { _ready = true; });
}

void HallRoom::arrive() {
    // Set here as well, because arriving may cancel the departure whose callback would have set
    // it.
    _ready = true;
    HallPage::arrive(this);
}

bool HallRoom::onTouchBegan(Touch* touch) {
    if (!isVisible() || HallBase::isMoveing) return false;
    _down = touch->getLocation();
    StaticFunc::buttonSound();
    return true;
}

void HallRoom::pressCard(int i) {
    if (!isVisible() || HallBase::isMoveing) return;
    // Which neighbour was pressed is read from where it stands: right of the middle turns the
    // carousel back, left of it turns it on.
    if (i == _index)
        enterRoom(_index);
    else if (_cards[i]->getPositionX() > _size.width / 2)
        showLastRoom();
    else
        showNextRoom();
}

void HallRoom::onTouchEnded(Touch* touch) {
    // Checked again because a press through the focus ring can start a slide or a departure while
    // the finger is down.
    if (!isVisible() || HallBase::isMoveing) return;
    const Vec2 up = touch->getLocation();
    const float dx = up.x - _down.x;
    // A drag to the right brings the left card to the front, so the cards follow the finger.
    if (dx > kSwipe) {
        showNextRoom();
        return;
    }
    if (dx < -kSwipe) {
        showLastRoom();
        return;
    }
    // A drag of exactly 8 points is neither a swipe nor a tap.
    if (dx == kSwipe || dx == -kSwipe) return;

    // A card takes touches on 300 by 500 points at scale 1, 150 of them below its reference point.
    auto area = [this](Slot slot) {
        // On a 1024 by 576 screen the front area runs from x 362 to 662 and from y -6 to 494.
        const Spot at = spot(_size, slot);
        return Rect(at.at.x - 150 * at.scale, at.at.y - 150 * at.scale, 300 * at.scale,
                    500 * at.scale);
    };
    const Rect front = area(kFront), right = area(kRight), left = area(kLeft);
    // The front card is tested first and wins wherever a side area overlaps it.
    if (front.containsPoint(up))
        enterRoom(_index);
    else if (right.containsPoint(up))
        showLastRoom();
    else if (left.containsPoint(up))
        showNextRoom();
}
