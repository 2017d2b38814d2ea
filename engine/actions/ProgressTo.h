#pragma once
#include "actions/Action.h"

namespace vellum {

class ProgressTimer;

// Moves a progress timer's percentage from where it is to `percent` over the duration.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override { return create(static_cast<float>(duration_), to_); }

private:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0, to_ = 100;
};

}  // namespace vellum
