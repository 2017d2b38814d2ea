/*
 * Declares opacity fades for a node; the two subclasses fix the end value and reverse into each
 * other.
 */
#pragma once
#include <cstdint>

#include "actions/Action.h"

namespace vellum {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;

protected:
    // to_ is fixed by init(), while from_ is replaced at each start.
    uint8_t to_ = 255, from_ = 255;
};

// Ends at 255 but does not begin at 0: a node already opaque shows no change.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override { return FadeIn::create(static_cast<float>(duration_)); }
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return FadeOut::create(static_cast<float>(duration_)); }
    FadeTo* reverse() const override;
};

}  // namespace vellum
