/*
 * Declares the timed actions that move, jump, scale and rotate a node. The To classes hold a fixed
 * destination, and the By classes a change relative to where the node is when started. JumpTo and
 * ScaleBy reuse the update mathematics of JumpBy and ScaleTo by filling in the inherited fields at
 * start. MoveBy, JumpBy and RotateBy reverse by negating their change, ScaleBy by inverting its
 * factors.
 */
#pragma once
#include "actions/Action.h"
#include "base/Geometry.h"

namespace vellum {

// Sets the position outright at each step, so it overrides other moves on the same node instead of
// combining with them.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 to);
    bool init(float duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

protected:
    // to_ is fixed by init(); start_ and delta_ hold nothing useful until startWithTarget().
    Vec2 to_, start_, delta_;
};

// Relative moves add their change each step, so two of them on one node combine.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 by);
    bool init(float duration, Vec2 by);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    // applied_ is the part of by_ already added to the node in this run.
    Vec2 by_, applied_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, Vec2 by, float height, int jumps);
    bool init(float duration, Vec2 by, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    // Offset from the starting point at progress t, hop included; it reads no node state.
    Vec2 offsetAt(float t) const;
    Vec2 by_, applied_;
    float height_ = 0;
    // The number of hops the duration is split into; zero leaves a plain straight move.
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, Vec2 to, float height, int jumps);
    bool init(float duration, Vec2 to, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    // by_ is derived from these two at start, so clone() passes to_ and not by_.
    Vec2 to_, start_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    bool init(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // In a ScaleBy the end values are computed at start from its factors.
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;

private:
    // Multipliers of the starting scale, kept separately so that clone() and reverse() do not
    // depend on the scale of one run.
    float byX_ = 1, byY_ = 1;
    friend class ScaleTo;

public:
    bool initBy(float duration, float sx, float sy);
};

// Turns the short way to the target angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    // diff_ is the signed turn from start_, between -180 and 180 once started.
    float to_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    bool init(float duration, float angle);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float by_ = 0, start_ = 0;
};

}  // namespace vellum
