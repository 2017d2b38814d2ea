#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "actions/Action.h"
#include "actions/PartList.h"

namespace vellum {

// Parts run back to back; time left over by one part flows into the next within the same step,
// and a part's stop() runs as the sequence moves past it.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts);
    template <class... A>
    static Sequence* create(A*... parts) { return create({static_cast<FiniteTimeAction*>(parts)...}); }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& parts);

    bool init(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;  // seek forward, for eases that wrap a sequence
    void stop() override;
    void abandon() override;
    const Action* currentInner() const override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    PartList parts_;
    uint32_t index_ = 0;
    bool partStarted_ = false;
};

// Parts run at the same time; done when the longest is.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts);
    template <class... A>
    static Spawn* create(A*... parts) { return create({static_cast<FiniteTimeAction*>(parts)...}); }

    bool init(const std::vector<FiniteTimeAction*>& parts);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;
    void stop() override;
    void abandon() override;
    const Action* currentInner() const override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    PartList parts_;
    std::vector<bool> finished_;
};

// Runs its body `times` times (an unsigned count: -1 from a caller means 2^32 - 1). A body that
// takes no time runs once per frame, never in a loop within one frame.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* body, uint32_t times);
    bool init(FiniteTimeAction* body, uint32_t times);
    void startWithTarget(Node* target) override;
    double step(double dt) override;
    void update(float t) override;
    void stop() override;
    void abandon() override;
    const Action* currentInner() const override { return body_.get(); }
    Repeat* clone() const override;
    Repeat* reverse() const override;
    uint32_t timesDone() const { return count_; }

protected:
    RefPtr<FiniteTimeAction> body_;
    uint32_t times_ = 0;  // 0 with forever_ set means endless
    bool forever_ = false;
    uint32_t count_ = 0;
    bool bodyStarted_ = false;
};

class RepeatForever : public Repeat {
public:
    static RepeatForever* create(FiniteTimeAction* body);
    bool init(FiniteTimeAction* body);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
};

}  // namespace vellum
