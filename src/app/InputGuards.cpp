/*
 * Binds key and touch listeners to nodes so that input stops at them instead of reaching the
 * screen behind. takeBackKey() also records its listener in a process-wide list, which
 * keysAreTaken() walks. The key handlers and claimTouchesOn() test visibility when an event
 * arrives, so hiding a node releases its input without unregistering anything.
 */
#include "app/InputGuards.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "tide/actions/ActionInstant.h"
#include "tide/actions/ActionInterval.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/EventKeyboard.h"
#include "tide/core/EventListenerKeyboard.h"
#include "tide/core/EventListenerTouch.h"
#include "tide/core/Touch.h"
#include "tide/scene/Node.h"
#include "tide/ui/FocusRing.h"

using namespace tide;
using tide::ui::FocusRing;

namespace {

bool isShown(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The listeners of takeBackKey; one whose owner was cleaned up is no longer registered.
std::vector<RefPtr<EventListener>>& keyOwners() {
    static std::vector<RefPtr<EventListener>> owners;
    // Pruned on each access; until then the RefPtr keeps a listener valid after the dispatcher has
    // dropped it.
    owners.erase(std::remove_if(owners.begin(), owners.end(),
                                [](const RefPtr<EventListener>& l) { return !l->isRegistered(); }),
                 owners.end());
    return owners;
}

}  // namespace

bool keysAreTaken() {
    for (const auto& listener : keyOwners()) {
        const Node* owner = listener->getAssociatedNode();
        // Visibility alone is not enough: a node outside the running scene can still have its
        // visible flag set.
        if (owner && owner->isRunning() && isShown(owner)) return true;
    }
    return false;
}

void takeBackKey(Node* owner, std::function<void()> onBack) {
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [owner](EventKeyboard::KeyCode, Event* event) {
        if (isShown(owner)) event->stopPropagation();
    };
    keys->onKeyReleased = [owner, onBack = std::move(onBack)](EventKeyboard::KeyCode code,
                                                              Event* event) {
        if (!isShown(owner)) return;
        // Stopped before onBack runs, because onBack may remove the owner; nothing captured is
        // used after it.
        event->stopPropagation();
        if (code == EventKeyboard::KeyCode::KEY_BACK && onBack) onBack();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                          owner);
    keyOwners().emplace_back(keys);
    FocusRing::markScope(owner);
}

void claimTouchesOn(Node* control) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [control](Touch* touch, Event*) {
        if (!isShown(control) || !control->getParent()) return false;
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space, not the control's.
        const Vec2 local = control->getParent()->convertToNodeSpace(touch->getLocation());
        return control->getBoundingBox().containsPoint(local);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          control);
}

void ignoreTouchesAtFirst(Node* scene, float seconds) {
    Node* guard = Node::create();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          guard);
    // Drawn last, so it hears every touch first; gone after its time.
    scene->addChild(guard, 1 << 30);
    // The guard runs its own timer, and its removal ends the swallowing because the listener is
    // bound to it.
    guard->runAction(Sequence::create(DelayTime::create(seconds), RemoveSelf::create()));
}
