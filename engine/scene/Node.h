#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "actions/ActionSlotList.h"
#include "base/Color.h"
#include "base/Geometry.h"
#include "base/Ref.h"

namespace vellum {

class Action;
class Renderer;
class Touch;

// The key a scheduled call-back is known by: re-scheduling the same key updates it instead of
// adding a second copy. Member-function call-backs make their own key from the member pointer.
using ScheduleKey = std::string;

template <class F>
ScheduleKey scheduleKeyOf(F memberFn) {
    unsigned char bytes[sizeof(F)];
    std::memcpy(bytes, &memberFn, sizeof(F));
    ScheduleKey key = "fn:";
    static const char* hex = "0123456789abcdef";
    for (unsigned char b : bytes) { key += hex[b >> 4]; key += hex[b & 15]; }
    return key;
}

constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

// A node of the scene graph. Position is the place of the anchor point in the parent's space
// (or of the lower-left corner for full-window nodes, see setIgnoreAnchorForPosition); rotation
// in degrees turns clockwise; children draw in order of local z, ties in order of adding.
class Node : public Ref {
public:
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- geometry
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float deg) { rotation_ = deg; }
    float getRotation() const { return rotation_; }
    // Full-window nodes (scenes, layers, menus) are placed by their lower-left corner while
    // their scale and rotation still pivot on the anchor.
    void setIgnoreAnchorForPosition(bool v) { ignoreAnchorForPosition_ = v; }
    bool isIgnoreAnchorForPosition() const { return ignoreAnchorForPosition_; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rect under the node-to-parent transform; empty at scale 0. Nodes whose
    // drawing is not their content rect (skeletons) measure themselves.
    virtual Rect boundingBox() const;
    Rect getBoundingBox() const { return boundingBox(); }

    // --- appearance
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // --- hierarchy
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& n);
    const std::string& getName() const;
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    void addChild(Node* child);
    void addChild(Node* child, int z);
    void addChild(Node* child, int z, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    const std::vector<Node*>& sortedChildren();  // sorts in place into draw order
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* n) const;

    // --- running-scene lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduled call-backs
    void schedule(std::function<void(float)> fn, const ScheduleKey& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> fn, const ScheduleKey& key, float delay);
    void unschedule(const ScheduleKey& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const ScheduleKey& key) const;
    // Member-function forms: schedule(&MyLayer::tick, 5.0f)
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule([self, fn](float dt) { (self->*fn)(dt); }, scheduleKeyOf(fn), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce([self, fn](float dt) { (self->*fn)(dt); }, scheduleKeyOf(fn), delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) { unschedule(scheduleKeyOf(fn)); }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const { return isScheduled(scheduleKeyOf(fn)); }
    // update(dt) every frame
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}

    // --- drawing and inspection
    // Emits this node's own geometry; children are visited by visit().
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*toWorld*/) {}
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // The class name as the event log and tree dump show it.
    virtual std::string typeName() const;
    // Adds type-specific fields (image, text, skeleton...) to a tree-dump record.
    virtual void describe(nlohmann::json& /*record*/) const {}
    // A short label for tree paths: the picture for sprites, the class otherwise.
    virtual std::string pathLabel() const { return typeName(); }

    // Bumped on any change of any child list; lets input priority caches know to re-sort.
    static uint64_t graphGeneration() { return graphGeneration_; }

    // Internal to the action manager.
    ActionSlotList& actionSlots() { return actions_; }
    const ActionSlotList& actionSlots() const { return actions_; }
    friend class ActionManager;

    Node();

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    // What a frame of actions reads and writes comes first, within one cache line with the
    // reference count: with 100k animated nodes the step is bound by memory traffic.
    bool running_ = false;
    bool visible_ = true;
    bool ignoreAnchorForPosition_ = false;
    bool childrenSorted_ = true;
    Vec2 position_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int actionListIndex_ = -1;  // place in the action manager's list, -1 when not in it
    ActionSlotList actions_;
    Vec2 anchor_{0, 0};
    Size size_;
    // The rotation's cosine and sine, for the rotation they were taken of: most nodes move
    // without turning, and the transform is made afresh every frame.
    mutable float turnedBy_ = 0, turnCos_ = 1, turnSin_ = 0;
    uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    std::unique_ptr<std::string> name_;  // most nodes have none: a pointer keeps them small
    int z_ = 0;
    uint64_t arrival_ = 0;
    std::vector<Node*> children_;
    Node* parent_ = nullptr;

    static uint64_t graphGeneration_;
    static uint64_t arrivalCounter_;
};

}  // namespace vellum
