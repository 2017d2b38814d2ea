/*
 * Declares wrappers that change the pace of an interval action without changing its duration. The
 * base class holds the inner action and forwards calls to it, and a subclass adds only its curve,
 * its copy and its opposite.
 */
#pragma once
#include "actions/Action.h"

namespace vellum {

// Wraps an interval action and feeds it eased progress.
class ActionEase : public ActionInterval {
public:
    // Returns false for null. The inner duration is read once here, so it has to be final by then.
    bool init(ActionInterval* inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    void abandon() override;
    const Action* currentInner() const override { return inner_.get(); }
    ActionInterval* getInner() const { return inner_.get(); }
    // update() asks for values only while t is below 1. Results may leave the range 0 to 1, as the
    // back curves do.
    virtual float ease(float t) const = 0;

protected:
    // Set by init(); the other methods use it without a null test.
    RefPtr<ActionInterval> inner_;
};

// For curves without parameters; each name also needs its VELLUM_EASE_IMPL line.
#define VELLUM_EASE(Name)                                               \
    class Name : public ActionEase {                                    \
    public:                                                             \
        static Name* create(ActionInterval* inner);                     \
        float ease(float t) const override;                             \
        Name* clone() const override;                                   \
        ActionEase* reverse() const override;                           \
    };
VELLUM_EASE(EaseBounceIn)
VELLUM_EASE(EaseBounceOut)
VELLUM_EASE(EaseBackIn)
VELLUM_EASE(EaseBackOut)
#undef VELLUM_EASE

// t^(1/rate): starts fast, slows down.
class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

private:
    // Assigned by create() after init(); at 1 the curve is a straight line.
    float rate_ = 1;
};

// t^rate: starts slow.
class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

private:
    float rate_ = 1;
};

namespace easing {
// The bare curves, usable without an action; up to rounding they take 0 to 0 and 1 to 1.
float bounceOut(float t);
float bounceIn(float t);
float backIn(float t);
float backOut(float t);
}  // namespace easing

}  // namespace vellum
