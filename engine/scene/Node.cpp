/*
 * Keeps a tree of nodes in which a parent retains its children and a child holds only a plain
 * pointer back. Adding under a running parent sends the enter calls down the new subtree; removing
 * sends the exit calls, then an optional cleanup, and releases last. Changes to child lists, z
 * order or running state bump one counter shared by all nodes. Actions and timers are handed to
 * the director's scheduler under the node's pointer. Drawing passes transforms from parent to
 * child and sorts a child list only after it has changed.
 */
#include "scene/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "actions/Action.h"
#include "base/Log.h"
#include "director/Director.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "scheduler/Scheduler.h"

namespace vellum {

uint64_t Node::graphGeneration_ = 0;
uint64_t Node::arrivalCounter_ = 0;

namespace {
Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actionManager() { return scheduler().actionManager(); }
}  // namespace

Node::Node() = default;

Node* Node::create() { return createAutoreleased<Node>(); }

Node::~Node() {
    // Children were retained by this node; let them go without touching timers twice.
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its back pointer is cleared before the
        // release.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Without a director there is nothing to unregister from. With one, its entries for this
    // address must go before the memory does.
    if (Director* d = Director::peekInstance()) {
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getScheduler()->actionManager().targetDestroyed(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// ---------------------------------------------------------------- transforms

AffineTransform Node::nodeToParentTransform() const {
    // The starting cache (turned by 0, cosine 1, sine 0) already fits rotation 0, so a node that
    // never turns never computes them.
    if (rotation_ != turnedBy_) {
        float rad = degToRad(rotation_);
        turnCos_ = std::cos(rad);
        turnSin_ = std::sin(rad);
        turnedBy_ = rotation_;
    }
    const float c = turnCos_, s = turnSin_;
    Vec2 ap = getAnchorPointInPoints();
    // Clockwise rotation in a y-up space, then scale, around the anchor.
    AffineTransform rs{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    // The shift puts the scaled and turned anchor on the pivot. Size 100x50, anchor (0.5, 0.5),
    // position (200, 100) and scale 2 give ap (50, 25) and off (100, 50), hence a shift of (100,
    // 50): the centre lands on (200, 100). Ignoring the anchor moves the pivot to (250, 125), so
    // at scale 1 the unturned corner would sit on the position.
    Vec2 pivot = ignoreAnchorForPosition_ ? position_ + ap : position_;
    Vec2 off = rs.apply(ap);
    rs.tx = pivot.x - off.x;
    rs.ty = pivot.y - off.y;
    return rs;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    // A null touch counts as the world's origin.
    return convertToNodeSpace(touch ? touch->getLocation() : Vec2{});
}

Rect Node::boundingBox() const {
    if (scaleX_ == 0 || scaleY_ == 0) return Rect(position_.x, position_.y, 0, 0);
    return nodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

void Node::setName(const std::string& n) {
    if (n.empty())
        name_.reset();
    else if (name_)
        *name_ = n;
    else
        name_ = std::make_unique<std::string>(n);
}

const std::string& Node::getName() const {
    // The result is a reference, so unnamed nodes share one string that outlives the call.
    static const std::string none;
    return name_ ? *name_ : none;
}

// ---------------------------------------------------------------- hierarchy

void Node::insertChild(Node* child, int z) {
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->arrival_ = ++arrivalCounter_;
    children_.push_back(child);
    // Sorting waits for sortedChildren, so a run of additions costs one sort.
    childrenSorted_ = false;
    ++graphGeneration_;
}

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z) {
    if (!child) return;
    if (child->parent_) {
        log::warn("addChild: node already has a parent; ignored");
        return;
    }
    insertChild(child, z);
    // Entering comes after the insertion, so the child's onEnter already sees its parent and its
    // place in the graph.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, z);
}

// The index must still be the child's place when the erase runs, after the exit calls and the
// cleanup. Erasing keeps the others in order, so no new sort is needed. The release comes last
// because it may destroy the child.
void Node::detachChild(Node* child, size_t index, bool cleanupChild) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<long>(index));
    ++graphGeneration_;
    child->release();
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanupChild);
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

// Taking from the back means no later siblings have to shift.
void Node::removeAllChildren(bool cleanupChild) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanupChild);
}

void Node::removeFromParent(bool cleanupChild) {
    if (parent_) parent_->removeChild(this, cleanupChild);
}

void Node::setLocalZOrder(int z) {
    // Under a parent the list must be marked for sorting. Without one the value is just kept, and
    // addChild(child) uses it later.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

// Giving the same z again still moves the child: with A and B both at 0, reorderChild(A, 0) makes
// A draw after B.
void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = ++arrivalCounter_;  // a re-ordered child goes after its new equals
    childrenSorted_ = false;
    ++graphGeneration_;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// An empty name finds nothing, since setName stores no string for it.
Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ && *c->name_ == name) return c;
    return nullptr;
}

// Reorders children_ itself, so getChildren shows the new order too.
const std::vector<Node*>& Node::sortedChildren() {
    if (!childrenSorted_) {
        std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
        childrenSorted_ = true;
    }
    return children_;
}

bool Node::isAncestorOf(const Node* n) const {
    for (; n; n = n->parent_)
        if (n == this) return true;
    return false;
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    // The flag is set before the children are entered, and the loop walks a copy. A child added
    // here by some child's onEnter is thus entered by addChild and, being absent from the copy,
    // not entered a second time.
    running_ = true;
    ++graphGeneration_;
    auto kids = children_;
    for (Node* c : kids) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    auto kids = children_;
    for (Node* c : kids) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    auto kids = children_;
    for (Node* c : kids) c->onExitTransitionDidStart();
}

void Node::onExit() {
    running_ = false;
    ++graphGeneration_;
    auto kids = children_;
    for (Node* c : kids) c->onExit();
}

// Reaches the whole subtree. Removal with cleanup off skips this, and Node's own exit calls leave
// actions and timers registered.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto kids = children_;
    for (Node* c : kids) c->cleanup();
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    action->startWithTarget(this);
    actionManager().addAction(action, this, scheduler().frame());
    return action;
}

void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actionManager().removeAction(action, this); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actionManager().numberOfRunningActionsInTarget(this); }

// ---------------------------------------------------------------- timers

void Node::schedule(std::function<void(float)> fn, const ScheduleKey& key, float interval, unsigned repeat,
                    float delay) {
    scheduler().schedule(this, std::move(fn), key, interval, repeat, delay);
}
void Node::scheduleOnce(std::function<void(float)> fn, const ScheduleKey& key, float delay) {
    scheduler().scheduleOnce(this, std::move(fn), key, delay);
}
void Node::unschedule(const ScheduleKey& key) { scheduler().unschedule(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }
bool Node::isScheduled(const ScheduleKey& key) const { return scheduler().isScheduled(this, key); }
void Node::scheduleUpdate() { scheduler().scheduleUpdate(this); }
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

// ---------------------------------------------------------------- drawing, inspection

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    if (children_.empty()) {  // most nodes drawn are leaves
        draw(renderer, toWorld);
        return;
    }
    // Drawing never changes the graph, so the children are walked in place.
    const auto& kids = sortedChildren();
    const size_t n = kids.size();
    // A big layer's children are out of cache by now (the actions ran over other objects since):
    // their first lines are fetched a few children ahead.
    constexpr size_t kAhead = 6;
    auto visitChild = [&](size_t k) {
        if (k + kAhead < n) {
            const char* next = reinterpret_cast<const char*>(kids[k + kAhead]);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
        }
        kids[k]->visit(renderer, toWorld);
    };
    size_t i = 0;
    // Needs the sorted list: children with negative z go under this node's own drawing, the rest
    // over it. With z of -1, 0 and 2 the order is -1, the node, 0, 2.
    for (; i < n && kids[i]->z_ < 0; ++i) visitChild(i);
    draw(renderer, toWorld);
    for (; i < n; ++i) visitChild(i);
}

std::string Node::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence the free below, which also accepts the
    // null of a failed call.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Drop namespaces: the log speaks of "MainScreen", not "game::MainScreen".
    if (name.find('<') == std::string::npos) {
        // Template names stay whole, as the last "::" may lie inside the arguments:
        // "a::Box<b::Item>" would be cut to "Item>".
        auto colons = name.rfind("::");
        if (colons != std::string::npos) name = name.substr(colons + 2);
    }
    return name;
}

}  // namespace vellum
