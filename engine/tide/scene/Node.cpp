/*
 * Keeps a tree of nodes in which a parent holds a counted reference to each child and the child
 * points back without one. Position, size, scale and rotation changes just mark a local matrix
 * stale; it is rebuilt on the next read, and world matrices are multiplied out afresh along the
 * parent chain. Opacity and colour work the other way, being pushed down to the children as soon
 * as they change. Entering and leaving a running tree spreads from parent to child and resumes or
 * pauses each node's timers and actions, which the Director's managers store under the node's
 * address. Drawing sorts the children when needed, then walks them around the node's own draw.
 */
#include "tide/scene/Node.h"

#include <algorithm>

#include "tide/actions/Action.h"
#include "tide/actions/ActionManager.h"
#include "tide/backend/Renderer.h"
#include "tide/base/Log.h"
#include "tide/core/Director.h"
#include "tide/core/EventDispatcher.h"
#include "tide/core/Scheduler.h"
#include "tide/core/Touch.h"
#include "tide/scene/Scene.h"

namespace tide {

// Adding, detaching, reordering, entering, leaving and destroying nodes raise this number, while
// moving or hiding a node does not. New code that changes _children or _running has to raise it
// too, or an order cached against the old number would still look current.
unsigned long long Node::s_hierarchyVersion = 0;

namespace {
// Numbers start at 1 and are not handed out twice, so two siblings with equal z still have a
// definite order. A node that was never added keeps 0.
unsigned long long nextArrival() {
    static unsigned long long counter = 0;
    return ++counter;
}

Director* director() {
    return Director::getInstance();
}

// Treats 255 as 1.0; adding 127 before dividing rounds to nearest. 100 * 101 gives 10227 / 255 =
// 40, where plain truncation would give 39. Multiplying by 255 returns the other value unchanged,
// so a full-opacity or white parent has no effect.
uint8_t multiplyChannel(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

bool Node::init() {
    return true;
}

Node::~Node() {
    // A child may outlive this node if someone else retains it, so its back pointer is cleared
    // before the reference is dropped. The children get no onExit or cleanup call here.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    if (_userObject) _userObject->release();
    // A node that goes without a clean-up takes its timers, actions and listeners with it.
    Director* d = director();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
    ++s_hierarchyVersion;
}

// --- transform ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformDirty = true;
}

// The anchor is part of the cached matrix's translation, so a change to it, or to the content size
// it is a fraction of, makes the matrix stale.
void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    // The starting cosine 1 and sine 0 match the starting angle 0, so skipping the work for an
    // unchanged angle is right even on a new node.
    if (degrees != _rotation) {
        // Kept apart from the transform, which moving nodes rebuild every frame.
        const float r = degreesToRadians(degrees);
        _rotationCos = std::cos(r);
        _rotationSin = std::sin(r);
    }
    _rotation = degrees;
    _transformDirty = true;
}

// Rebuilds the matrix just when a setter has marked it stale. The returned reference is to the
// cache, so its contents change after a later setter and another read.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        // parent <- translate(position [+ anchor when ignored]) <- rotate <- scale <- -anchor
        const Vec2 ap = getAnchorPointInPoints();
        Vec2 pos = _position;
        // Adding the anchor offset makes the position mean the unscaled bottom-left corner. For a
        // 100 x 50 node with a centred anchor at (200, 100), the pivot lands at (250, 125) when
        // the anchor is ignored and at (200, 100) otherwise.
        if (_ignoreAnchorPointForPosition) pos += ap;
        const float c = _rotationCos, s = _rotationSin;
        // Clockwise rotation with y up: (1,0) -> (c, -s), (0,1) -> (s, c).
        AffineTransform t;
        t.a = c * _scaleX;
        t.b = -s * _scaleX;
        t.c = s * _scaleY;
        t.d = c * _scaleY;
        // Shifts the result so that the anchor lands exactly on pos. With pos (200, 100), anchor
        // offset (50, 25), scale 2 and no rotation, tx = 200 - 100 = 100 and ty = 100 - 50 = 50,
        // so the anchor point maps back to (200, 100).
        t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
        t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

// Each ancestor's matrix goes on the left, so the node's own transform applies first and the
// root's last. The cost grows with depth, since the product is not kept.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// A null touch gives a default Vec2, which a caller cannot tell from a real touch at that point.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// --- appearance --------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // A parent that does not cascade counts as 255. With a cascading parent displayed at 128,
    // setting 128 here displays 64, while getOpacity still returns 128.
    const uint8_t parentOpacity =
        _parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

// Recurses through the whole subtree. Where cascading is off, the children receive 255 but are
// still refreshed, which clears what an earlier cascade left in them.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = multiplyChannel(_realOpacity, parentOpacity);
    const uint8_t passOn = _cascadeOpacity ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(passOn);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    const Color3B parentColor =
        _parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(multiplyChannel(_realColor.r, parentColor.r),
                              multiplyChannel(_realColor.g, parentColor.g),
                              multiplyChannel(_realColor.b, parentColor.b));
    const Color3B passOn = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(passOn);
}

// The node's own displayed value does not depend on this flag, so just the children need
// recomputing.
void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    const uint8_t passOn = _cascadeOpacity ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(passOn);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    const Color3B passOn = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(passOn);
}

void Node::setUserObject(Ref* object) {
    // Retaining the new object before releasing the old one keeps it alive when both are the same
    // object.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// --- hierarchy ---------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Uses the z-order the child already carries, for instance from setLocalZOrder before it had a
    // parent. The null test here guards the read; addChildInternal then logs the refusal.
    addChildInternal(child, child ? child->_localZOrder : 0, 0, {}, false);
}

void Node::addChild(Node* child, int localZOrder) {
    addChildInternal(child, localZOrder, 0, nullptr, false);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // This overload is the one that writes the tag. The 0 the others pass is ignored, so the child
    // keeps its own tag.
    addChildInternal(child, localZOrder, tag, nullptr, true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildInternal(child, localZOrder, 0, &name, false);
}

// The shared path of the addChild overloads. The checks come before any change, so a refused child
// is neither retained nor altered.
void Node::addChildInternal(Node* child, int localZOrder, int tag, const std::string* name,
                            bool setTag) {
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    // Adding an ancestor would close a loop, and walks up the parents such as getScene would never
    // end. The walk starts at the parent, which is why the node itself is tested separately above.
    for (const Node* p = _parent; p; p = p->_parent) {
        if (p == child) {
            log("Node::addChild: the child is an ancestor of the parent");
            return;
        }
    }
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextArrival();
    if (setTag) child->_tag = tag;
    if (name) child->_name = *name;
    _reorderDirty = true;
    ++s_hierarchyVersion;

    // Brings the child's subtree in line with this parent before onEnter, so code run there sees
    // the final opacity and colour.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);

    // A child added to a running parent has missed the parent's own enter calls, so it gets both
    // now, one straight after the other.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(static_cast<size_t>(it - _children.begin()), cleanup);
}

// The index is good just on entry, because onExit and cleanup can run code that changes the child
// list. Exit comes before clean-up, and both still see the parent set.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = _children[index];
    // Keep the child alive through its exit and clean-up, whatever they do to the tree.
    RefPtr<Node> keep(child);
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit or cleanup may already have moved things around.
    auto it = std::find(_children.begin(), _children.end(), child);
    // If the child was already taken out during onExit or cleanup, the parent's reference went
    // with it. Releasing again here would drop a reference that belongs to someone else.
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    ++s_hierarchyVersion;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // Goes through the parent's virtual removeChild, so a parent type that overrides it, such as
    // MenuItemLabel, gets its say.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Emptying the list first means that a child calling removeFromParent from its onExit finds
    // nothing to remove, so its reference is dropped once. Children added to this node meanwhile
    // go into the new list and stay.
    children.swap(_children);
    ++s_hierarchyVersion;
    for (Node* child : children) {
        RefPtr<Node> keep(child);
        child->release();  // the reference the parent held
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

// Looks at direct children and returns the first match in the current list order. An empty name
// finds nothing, as otherwise it would match the first unnamed child.
Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Climbs to the root and gives null when that is not a Scene. A node that is itself a root Scene
// returns itself, and the scene need not be running.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // A fresh arrival number puts the child last among those of equal z, even if its z did not
    // change. With A (z 0, arrival 1) and B (z 0, arrival 2), reordering A to 0 makes it draw
    // after B.
    child->_orderOfArrival = nextArrival();
    _reorderDirty = true;
    ++s_hierarchyVersion;
}

// With a parent, the change must go through reorderChild so that the list is marked for sorting.
// Without one, the value waits for the addChild overload that takes no z.
void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::sortAllChildren() {
    if (!_reorderDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

// --- life cycle --------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so a child added from a sibling's onEnter is entered by
    // addChildInternal. It is not in the copy below, so it does not enter twice.
    _running = true;
    ++s_hierarchyVersion;
    // A copy, so that a child's onEnter may change its siblings.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
    // Runs after the children have entered, and also ends an earlier explicit pause() on this
    // node.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

// The node pauses and stops counting as running before its children exit, so a child added during
// their onExit is not entered.
void Node::onExit() {
    pause();
    _running = false;
    ++s_hierarchyVersion;
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children)
        if (child->_parent == this && child->_running) child->onExit();
}

// Reaches the whole subtree, running or not. The node can be added again later, but its timers,
// actions and listeners have to be set up anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    director()->getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    for (auto& child : children) child->cleanup();
}

// --- actions -----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action");
        return nullptr;
    }
    // An action started on a node that is not running, or is paused, is added paused and waits for
    // resume(), which onEnter calls.
    director()->getActionManager()->addAction(action, this, !_running || _paused);
    return action;
}

void Node::stopAction(Action* action) {
    director()->getActionManager()->removeAction(action);
}

void Node::stopAllActions() {
    director()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    director()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    director()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return director()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling --------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    Scheduler* s = director()->getScheduler();
    // The callback holds a bare pointer to the node and does not keep it alive, which is why the
    // destructor must unschedule it.
    s->scheduleUpdate(this, priority, [this](float dt) { update(dt); });
    if (!_running || _paused) s->pauseTarget(this);
}

void Node::unscheduleUpdate() {
    director()->getScheduler()->unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    Scheduler* s = director()->getScheduler();
    s->schedule(std::move(callback), this, interval, repeat, delay, key);
    // A timer added before the node enters would otherwise start at once. Pausing the target holds
    // it until resume().
    if (!_running || _paused) s->pauseTarget(this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // A repeat count of 0 makes it a single call.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    director()->getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    director()->getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return director()->getScheduler()->isScheduled(key, this);
}

void Node::pause() {
    _paused = true;
    Director* d = director();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    // Scene-graph listeners check isPaused() when an event comes.
}

void Node::resume() {
    _paused = false;
    Director* d = director();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
}

// --- drawing -----------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    const AffineTransform world = parentToWorld.concat(getNodeToParentTransform());
    sortAllChildren();
    size_t i = 0;
    // Sorting has put negative z first, so one index serves both loops. For z values -2, -1, 0 and
    // 3, two children draw behind the node and two in front.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i)
        _children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world);
}

// Invisible nodes return before the push, so pushClip and popClip stay paired.
void Node::visitClippedToContent(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    const AffineTransform toWorld = parentToWorld.concat(getNodeToParentTransform());
    renderer.pushClip(toWorld.apply(Rect(Vec2(), getContentSize())));
    // Naming Node::visit skips virtual dispatch; an override of visit that calls this helper would
    // otherwise call itself without end. It takes parentToWorld, not toWorld, because visit
    // applies the node's own transform itself.
    Node::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace tide
