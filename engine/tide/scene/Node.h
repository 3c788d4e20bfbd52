#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tide/base/Color.h"
#include "tide/base/Geometry.h"
#include "tide/base/Ref.h"

namespace tide {

class Action;
class Renderer;
class Scene;
class SpriteFrame;
class Touch;

// The scene-graph base. Space is design pixels, y up, rotation in degrees clockwise. The anchor
// point (a fraction of the content size) is the centre of rotation and scale; the node's position
// says where the anchor sits in the parent, unless the node ignores its anchor for positioning
// (nodes, layers and scenes do by default), in which case the position is where its unscaled
// bottom-left corner sits.
//
// A parent retains its children. Children draw in (local z-order, order of arrival); the ones
// with negative z before the parent's own drawing.
class Node : public Ref {
  public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    Node();
    virtual bool init();
    ~Node() override;

    // --- transform -----------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
    }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    // The x scale; the y scale is usually the same.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return _rotation; }

    // Maps this node's space into its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- appearance ----------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    // Own opacity times the parent's displayed opacity, when the parent cascades.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // Whether this node passes its displayed opacity / colour on to its children (on by default).
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // The renderer draws a node whose shader name is "shadow" as a dark translucent copy; the
    // node types read this when they emit their triangles.
    void setShaderName(const std::string& name) { _shaderName = name; }
    const std::string& getShaderName() const { return _shaderName; }

    // Hooks for actions that need more than a plain node. Sprite shows the frame; ProgressTimer
    // shows the percentage (0..100). A plain node ignores them.
    virtual void setDisplayFrame(SpriteFrame* frame) {}
    virtual SpriteFrame* getDisplayFrame() const { return nullptr; }
    virtual void setPercentage(float percentage) {}
    virtual float getPercentage() const { return 0.0f; }

    // --- identity --------------------------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained until replaced or the node goes.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // --- hierarchy -------------------------------------------------------------------------
    // Adding a child that already has a parent is refused (logged).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByTag(int tag) const {
        return dynamic_cast<T>(getChildByTag(tag));
    }
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }

    // Children in the order they were added or last sorted; sortAllChildren() orders them by
    // (z, arrival), which drawing does anyway.
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is under, or null.
    Scene* getScene() const;

    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }
    void sortAllChildren();

    // --- life cycle ------------------------------------------------------------------------
    // A node runs while it is under the running scene: onEnter resumes its timers, actions and
    // listeners, onExit pauses them. cleanup() stops them for good (removal with cleanup).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Paused by pause() or by leaving the running scene.
    bool isPaused() const { return _paused; }

    // --- actions ---------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling ------------------------------------------------------------------------
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    // Called every frame after scheduleUpdate().
    virtual void update(float dt) {}

    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Every frame.
    void schedule(std::function<void(float)> callback, const std::string& key) {
        schedule(std::move(callback), 0.0f, key);
    }
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // Pauses / resumes this node's timers, actions and scene-graph listeners.
    virtual void pause();
    virtual void resume();

    // --- drawing ---------------------------------------------------------------------------
    // Draws this node and its children unless it is invisible.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Emits this node's own triangles; nothing for a plain node.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // Counts hierarchy changes anywhere; the event dispatcher caches draw order against it.
    static unsigned long long getHierarchyVersion() { return s_hierarchyVersion; }

  protected:
    void updateDisplayedOpacity(uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);
    void markTransformDirty() { _transformDirty = true; }
    // visit() with everything this node and its children draw cut to its own rectangle, for
    // widgets that show a window onto larger content.
    void visitClippedToContent(Renderer& renderer, const AffineTransform& parentToWorld);

  private:
    void addChildInternal(Node* child, int localZOrder, int tag, const std::string* name,
                          bool setTag);
    void detachChild(size_t index, bool cleanup);

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    float _rotationCos = 1.0f;
    float _rotationSin = 0.0f;
    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
    bool _ignoreAnchorPointForPosition = true;

    bool _visible = true;
    bool _running = false;
    bool _paused = false;
    bool _cascadeOpacity = true;
    bool _cascadeColor = true;
    bool _reorderDirty = false;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;

    int _localZOrder = 0;
    unsigned long long _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    std::string _shaderName;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Node* _parent = nullptr;
    std::vector<Node*> _children;

    static unsigned long long s_hierarchyVersion;
};

}  // namespace tide
