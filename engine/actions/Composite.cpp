/*
 * Builds larger actions from smaller ones: in a row, side by side or repeated. A step hands its
 * time down to the parts, and a finished part returns the time it did not use, which goes to the
 * next part or loop, or back up to the caller. Parents start a part before stepping it and stop it
 * once it is done. Stepping or stopping a part may abandon the parent, so abandoned_ is tested
 * after those calls and the step ends at once. update() is a forward seek made of a step.
 */
#include "actions/Composite.h"

#include <algorithm>
#include <limits>

namespace vellum {

namespace {
std::vector<FiniteTimeAction*> nonNull(std::initializer_list<FiniteTimeAction*> parts) {
    std::vector<FiniteTimeAction*> v;
    for (auto* p : parts)
        if (p) v.push_back(p);
    return v;
}
// Keeps a pathological body of near-zero length from spinning inside one frame.
constexpr int kMaxLoopsPerStep = 100000;
}  // namespace

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> parts) {
    return createAutoreleased<Sequence>(nonNull(parts));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& parts) {
    std::vector<FiniteTimeAction*> v;
    for (auto* p : parts)
        if (p) v.push_back(p);
    return createAutoreleased<Sequence>(v);
}

// The parts must not be null, which both create functions ensure by filtering. The duration is the
// sum, so parts of 1, 0 and 0.5 seconds give 1.5.
bool Sequence::init(const std::vector<FiniteTimeAction*>& parts) {
    double total = 0;
    for (auto* p : parts) total += p->getDuration();
    parts_.assign(parts);
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    index_ = 0;
    partStarted_ = false;
}

// Takes interval parts of 0.3 and 0.5 seconds and a step of 0.4: the first finishes and returns
// 0.1, the second is started and stepped by that 0.1, and the result is 0 because it is still
// running. Once done, the whole dt is handed back.
double Sequence::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    double remaining = dt;
    while (index_ < parts_.size()) {
        FiniteTimeAction* part = parts_[index_];
        if (!partStarted_) {
            part->startWithTarget(target_);
            partStarted_ = true;
        }
        remaining = part->step(remaining);
        if (abandoned_) return 0;
        if (!part->isDone()) return 0;
        // Move on before calling stop(): if that call leads back to Sequence::stop(), the cleared
        // flag keeps this part from being stopped twice.
        partStarted_ = false;
        ++index_;
        part->stop();
        if (abandoned_) return 0;
    }
    done_ = true;
    return remaining;
}

// Steps by the distance from elapsed_ to the wanted time: at 0.5 of 2 seconds, t = 0.5 steps 0.5.
// A target behind elapsed_ is ignored, so progress that dips backwards holds the sequence still.
void Sequence::update(float t) {
    double target = t * duration_;
    // Aim slightly past the end, so rounding does not leave the last part just short of done.
    if (t >= 1.0f) target = duration_ + kEpsilon;
    if (target > elapsed_) step(target - elapsed_);
}

void Sequence::stop() {
    // Parts before this one were stopped as the sequence passed them, and later ones have not
    // started.
    if (partStarted_ && index_ < parts_.size() && !parts_[index_]->isDone()) parts_[index_]->stop();
    partStarted_ = false;
}

void Sequence::abandon() {
    ActionInterval::abandon();
    // Reaches all parts, running or not, so a nested composite in the middle of a step finds its
    // own flag set too.
    for (FiniteTimeAction* p : parts_) p->abandon();
}

const Action* Sequence::currentInner() const { return index_ < parts_.size() ? parts_[index_] : nullptr; }

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> v;
    for (FiniteTimeAction* p : parts_) v.push_back(p->clone());
    return createAutoreleased<Sequence>(v);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> v;
    // The test comes before the decrement, so an empty list ends here instead of wrapping the
    // unsigned index.
    for (uint32_t i = parts_.size(); i-- > 0;) {
        FiniteTimeAction* r = parts_[i]->reverse();
        // A part without a reverse is played forwards as a copy.
        v.push_back(r ? r : parts_[i]->clone());
    }
    return createAutoreleased<Sequence>(v);
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> parts) {
    return createAutoreleased<Spawn>(nonNull(parts));
}

// Starting from 0 gives a spawn without parts a duration of 0.
bool Spawn::init(const std::vector<FiniteTimeAction*>& parts) {
    double longest = 0;
    for (auto* p : parts) longest = std::max(longest, p->getDuration());
    parts_.assign(parts);
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Reset on each start; flags left from an earlier run would make step() skip those parts.
    finished_.assign(parts_.size(), false);
    for (FiniteTimeAction* p : parts_) {
        p->startWithTarget(target);
        if (abandoned_) return;
    }
}

// Every unfinished part gets the full dt. With parts of 0.2 and 0.5 seconds and a first step of
// 0.6, they leave 0.4 and 0.1; the smaller is returned, since the spawn ends with its last part.
double Spawn::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    double leftover = dt;
    bool all = true;
    for (uint32_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        double left = parts_[i]->step(dt);
        if (abandoned_) return 0;
        if (parts_[i]->isDone()) {
            // Set before stop(), so a nested call to Spawn::stop() skips this part.
            finished_[i] = true;
            leftover = std::min(leftover, left);
            parts_[i]->stop();
            if (abandoned_) return 0;
        } else {
            all = false;
        }
    }
    if (!all) return 0;
    done_ = true;
    // The time past the spawn's own duration also limits the result, and max() keeps a rounding
    // shortfall from returning negative time.
    return std::max(0.0, std::min(leftover, elapsed_ - duration_));
}

void Spawn::update(float t) {
    double target = t * duration_;
    if (t >= 1.0f) target = duration_ + kEpsilon;
    if (target > elapsed_) step(target - elapsed_);
}

void Spawn::stop() {
    // The size test covers a stop before the first start, when finished_ is still empty.
    for (uint32_t i = 0; i < parts_.size(); ++i)
        if (i < finished_.size() && !finished_[i]) parts_[i]->stop();
}

void Spawn::abandon() {
    ActionInterval::abandon();
    for (FiniteTimeAction* p : parts_) p->abandon();
}

const Action* Spawn::currentInner() const { return parts_.size() ? parts_[0] : nullptr; }

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> v;
    for (FiniteTimeAction* p : parts_) v.push_back(p->clone());
    return createAutoreleased<Spawn>(v);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> v;
    for (FiniteTimeAction* p : parts_) {
        FiniteTimeAction* r = p->reverse();
        v.push_back(r ? r : p->clone());
    }
    return createAutoreleased<Spawn>(v);
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* body, uint32_t times) {
    if (!body) return nullptr;
    return createAutoreleased<Repeat>(body, times);
}

// Needs a body, which create() checks. The duration covers all runs: 0.5 seconds 4 times is 2.
bool Repeat::init(FiniteTimeAction* body, uint32_t times) {
    body_ = body;
    times_ = times;
    return initWithDuration(body->getDuration() * times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    count_ = 0;
    bodyStarted_ = false;
}

// With a body of 0.25 seconds run 3 times, a step of 0.6 completes two runs, starts the third with
// the remaining 0.1 and returns 0.
double Repeat::step(double dt) {
    if (done_) return dt;
    elapsed_ += dt;
    // Zero runs finish at the first step, with the body never started and all the time handed on.
    if (!forever_ && times_ == 0) {
        done_ = true;
        return dt;
    }
    double remaining = dt;
    for (int loops = 0; loops < kMaxLoopsPerStep; ++loops) {
        if (!bodyStarted_) {
            body_->startWithTarget(target_);
            bodyStarted_ = true;
            if (abandoned_) return 0;
        }
        remaining = body_->step(remaining);
        if (abandoned_) return 0;
        if (!body_->isDone()) return 0;
        // Count the run and clear the flag before stop(), so a nested Repeat::stop() does not stop
        // the body again.
        bodyStarted_ = false;
        ++count_;
        body_->stop();
        if (abandoned_) return 0;
        if (!forever_ && count_ >= times_) {
            done_ = true;
            return remaining;
        }
        // A body that takes no time runs once per frame; otherwise only real leftover goes on.
        if (body_->getDuration() <= 0 || remaining <= 0) return 0;
    }
    // The loop limit was reached: the rest of this step's time is dropped and the next step
    // carries on.
    return 0;
}

void Repeat::update(float t) {
    // An endless repeat has an infinite duration, so a fraction of it names no point to seek to.
    if (forever_) return;
    double target = t * duration_;
    if (t >= 1.0f) target = duration_ + kEpsilon;
    if (target > elapsed_) step(target - elapsed_);
}

void Repeat::stop() {
    if (bodyStarted_ && !body_->isDone()) body_->stop();
    bodyStarted_ = false;
}

void Repeat::abandon() {
    ActionInterval::abandon();
    body_->abandon();
}

Repeat* Repeat::clone() const { return Repeat::create(body_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = body_->reverse();
    return Repeat::create(r ? r : body_->clone(), times_);
}

RepeatForever* RepeatForever::create(FiniteTimeAction* body) {
    if (!body) return nullptr;
    return createAutoreleased<RepeatForever>(body);
}

// times_ stays 0 here; step() tests forever_ first, so that does not end the action.
bool RepeatForever::init(FiniteTimeAction* body) {
    body_ = body;
    forever_ = true;
    duration_ = std::numeric_limits<double>::infinity();
    return true;
}

// Repeat::clone() would pass on the 0 in times_ and yield an action that finishes in its first
// step.
RepeatForever* RepeatForever::clone() const { return RepeatForever::create(body_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* r = body_->reverse();
    return RepeatForever::create(r ? r : body_->clone());
}

}  // namespace vellum
