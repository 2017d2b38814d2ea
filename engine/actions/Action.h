#pragma once
#include <cstddef>
#include <new>

#include "actions/ActionPool.h"
#include "base/Ref.h"

namespace vellum {

class Node;

// The action protocol: startWithTarget() when the action (or the composite holding it) reaches
// it, step(dt) every frame, stop() when it ends on its own or its composite moves past it.
// Removing actions from a node (stopAllActions) abandons them without calling stop().
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Every action, of any class, comes from the pools (see ActionPool).
    static void* operator new(std::size_t size) { return ActionPool::allocate(size); }
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
        try {
            return ActionPool::allocate(size);
        } catch (...) {
            return nullptr;
        }
    }
    static void operator delete(void* p, std::size_t size) noexcept { ActionPool::release(p, size); }

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() {}
    // Advances by dt seconds; once done, returns the part of dt that was not needed.
    virtual double step(double dt) = 0;
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }
    // Marks this action (and what it holds) as removed from its node, so that a composite in
    // the middle of a step goes no further.
    virtual void abandon() { abandoned_ = true; }
    bool isAbandoned() const { return abandoned_; }
    // The action held inside that the next step goes into (a composite's current part), or
    // null. Only read to fetch the memory of nodes a few places ahead of the one stepping.
    virtual const Action* currentInner() const { return nullptr; }

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    // Ordered so that the fields of the action classes pack without holes: a frame with many
    // animated nodes is bound by how many cache lines it touches.
    int tag_ = kInvalidTag;
    Node* target_ = nullptr;
    bool abandoned_ = false;
};

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    bool done_ = false;  // used by ActionInterval; declared here to share a word with abandoned_
    double duration_ = 0;
};

// An action with a duration whose effect is a function of progress t in [0, 1]. A duration of 0
// completes at its first step.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kEpsilon = 1e-6;  // 60 steps of 1/60 s make exactly one second

    bool initWithDuration(double d);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    bool isDone() const override { return done_; }
    virtual void update(float /*t*/) {}
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0;
};

// Zero-duration actions that do their work once, at their first step.
class ActionInstant : public ActionInterval {
public:
    bool init() { return initWithDuration(0); }
    void update(float t) override;
    virtual void execute() = 0;

private:
    bool executed_ = false;

public:
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        executed_ = false;
    }
};

}  // namespace vellum
