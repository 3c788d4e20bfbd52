/*
 * Builds one hall card out of sprite-frame pictures and switches it between a still and an
 * animated state. The set-up stacks the pictures and finishes in stop_down, so a new card starts
 * still; move_up starts the looping actions and stop_down ends them. A picture whose sprite could
 * not be created stays null, which is why the code that touches a stored sprite checks it first.
 */
#include "hall/HallRoomNode.h"

#include <string>

#include "hall/HallNames.h"

#include "tide/actions/ActionInterval.h"
#include "tide/actions/Animate.h"
#include "tide/resources/AnimationCache.h"
#include "tide/scene/Sprite.h"

using namespace tide;

namespace {

Sprite* place(Node* parent, const std::string& frame, const Vec2& at, int z) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

// When the cache has no such animation, nothing starts and the sprite keeps the frame it shows.
void playForever(Sprite* sprite, const std::string& animation) {
    if (!sprite) return;
    if (Animation* frames = AnimationCache::getInstance()->getAnimation(animation))
        sprite->runAction(RepeatForever::create(Animate::create(frames)));
}

}  // namespace

HallRoomNode* HallRoomNode::create(int id) {
    return createAutoreleased<HallRoomNode>(id);
}

bool HallRoomNode::init(int id) {
    if (!Node::init()) return false;
    _roomId = id;
    // Cascading lets a fade or tint set on the card reach the pictures added below.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Everything sits above the bottom bar: the title ribbon low on the card, the boss in the
    // middle of the frame, the lights above it.
    _frame = place(this, "hall_room_tz.png", Vec2(0, 125), 0);
    place(this, numberedName("hall_room_c%d.png", id), Vec2(0, 135), 1);
    _ring = place(this, "hall_room_g1.png", Vec2(0, 175), 2);
    place(this, "hall_jgd.png", Vec2(0, 75), 2);
    _boss = place(this, numberedName("hall_boss%d_1.png", id), Vec2(0, 175), 3);
    _spotLeft = place(this, "hall_room_tlight_2.png", Vec2(-90, 230), 4);
    _spotRight = place(this, "hall_room_tlight_2.png", Vec2(90, 230), 4);
    _title = place(this, "hall_room_tbg.png", Vec2(0, -5), 5);
    _titleLight = place(this, "hall_room_tlight_1.png", Vec2(0, 90), 5);
    place(this, numberedName("hall_room_t%d.png", id), Vec2(0, -5), 6);
    if (_spotLeft) _spotLeft->setRotation(-20);
    if (_spotRight) _spotRight->setRotation(20);
    if (_titleLight) _titleLight->setOpacity(120);
    stop_down();
    return true;
}

namespace {
// The part's own rectangle goes through its node-to-world transform, so the card's position and
// scale are included. If the picture is null, the card node itself is measured instead.
Rect sceneBox(const Node* part, const Node* card) {
    const Node* node = part ? part : card;
    return node->getNodeToWorldTransform().apply(Rect(Vec2(0, 0), node->getContentSize()));
}
}  // namespace

Rect HallRoomNode::cardBox() const {
    return sceneBox(_frame, this);
}

Rect HallRoomNode::titleBox() const {
    return sceneBox(_title, this);
}

void HallRoomNode::move_up() {
    _alive = true;
    playForever(_boss, numberedName("hallboss_%d", _roomId));
    if (_ring) {
        _ring->setVisible(true);
        // The old loop is stopped first, so that repeated calls do not stack several loops on one
        // sprite.
        _ring->stopAllActions();
        playForever(_ring, "hall_room_deng");
    }
    if (_titleLight) {
        _titleLight->setVisible(true);
        _titleLight->stopAllActions();
        _titleLight->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(0.8f, 220), FadeTo::create(0.8f, 90))));
    }
    float swing = 20;
    for (Sprite* spot : {_spotLeft, _spotRight}) {
        if (!spot) continue;
        spot->setVisible(true);
        spot->stopAllActions();
        spot->setRotation(-swing);
        spot->runAction(RepeatForever::create(
            Sequence::create(RotateTo::create(1.5f, swing), RotateTo::create(1.5f, -swing))));
        // Flipping the sign mirrors the two lights: the left one starts at -20 and turns to 20
        // while the right one starts at 20 and turns to -20.
        swing = -swing;
    }
}

void HallRoomNode::stop_down() {
    _alive = false;
    if (_boss) {
        // The actions stop before the frame is set, because a running animation would soon replace
        // the resting picture.
        _boss->stopAllActions();
        _boss->setSpriteFrame(numberedName("hall_boss%d_1.png", _roomId));
    }
    for (Sprite* light : {_ring, _titleLight, _spotLeft, _spotRight}) {
        if (!light) continue;
        light->stopAllActions();
        light->setVisible(false);
    }
}
