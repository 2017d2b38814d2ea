/*
 * Declares actions that change a node at once, and a timed wait. A clone() or reverse() builds a
 * new action through a create() function, so it takes over the settings but no running state. Show
 * and Hide reverse into each other, while CallFunc and DelayTime reverse into a copy of
 * themselves.
 */
#pragma once
#include <functional>

#include "actions/Action.h"
#include "base/Geometry.h"

namespace vellum {

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    Show* clone() const override { return create(); }
    // Defined in the .cpp because Hide is not yet declared here.
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override { return Show::create(); }
};

class Place : public ActionInstant {
public:
    static Place* create(Vec2 where);
    void execute() override;
    Place* clone() const override { return create(where_); }

private:
    Vec2 where_;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;
    CallFunc* clone() const override { return create(fn_); }
    // A callback has no opposite, so the reverse calls the same function again.
    CallFunc* reverse() const override { return create(fn_); }

private:
    std::function<void()> fn_;
};

// Waits; reverse is itself.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override { return create(static_cast<float>(duration_)); }
    DelayTime* reverse() const override { return create(static_cast<float>(duration_)); }
};

}  // namespace vellum
