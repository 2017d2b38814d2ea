/*
 * Advances actions, node updates and keyed timers one frame at a time. Entries carry the frame
 * they were added in and are skipped until the count has passed it, so beginFrame() has to come
 * before tick(). Unscheduling during a tick only marks entries; compact() erases them afterwards,
 * which keeps the index loops and the running timer valid. Targets are plain pointers, so a node
 * must be unscheduled before it is destroyed.
 */
#include "scheduler/Scheduler.h"

#include <algorithm>

#include "actions/Action.h"
#include "scene/Node.h"

namespace vellum {

namespace {
constexpr double kEpsilon = 1e-6;  // sixty steps of 1/60 s reach one second exactly
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    for (auto& t : timers_)
        if (!t->removed && t->target == target && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, Callback fn, const std::string& key, float interval, unsigned repeat,
                         float delay) {
    if (Timer* t = find(target, key)) {
        t->interval = std::max(0.0f, interval);
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->interval = std::max(0.0f, interval);
    t->repeat = repeat;
    t->delay = std::max(0.0f, delay);
    // With no delay the first firing waits for one interval instead.
    t->useDelay = delay > 0;
    t->addedFrame = frame_;
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(Node* target, Callback fn, const std::string& key, float delay) {
    if (Timer* t = find(target, key)) {
        t->fn = std::move(fn);
        t->interval = 0;
        t->repeat = 0;
        t->delay = std::max(0.0f, delay);
        t->useDelay = true;
        t->elapsed = 0;
        t->executed = 0;
        t->addedFrame = frame_;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->fn = std::move(fn);
    t->repeat = 0;
    t->delay = std::max(0.0f, delay);
    t->useDelay = true;
    t->addedFrame = frame_;
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) t->removed = true;
    if (!ticking_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : timers_)
        if (t->target == target) t->removed = true;
    for (auto& u : updaters_)
        if (u.target == target) u.removed = true;
    if (!ticking_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const { return find(target, key) != nullptr; }

void Scheduler::scheduleUpdate(Node* target) {
    for (auto& u : updaters_)
        if (u.target == target && !u.removed) return;
    updaters_.push_back({target, frame_, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : updaters_)
        if (u.target == target) u.removed = true;
    if (!ticking_) compact();
}

void Scheduler::runTimer(Timer& t, double dt) {
    t.elapsed += dt;
    double due = t.useDelay ? t.delay : t.interval;
    if (t.elapsed < due - kEpsilon) return;
    float passed = static_cast<float>(t.elapsed);
    // The overshoot carries over: with an interval of 0.5 and 0.6 elapsed, the call-back is told
    // 0.6 and 0.1 stays for the next round. A timer fires at most once per tick, however long the
    // step.
    t.elapsed = due > 0 ? std::max(0.0, t.elapsed - due) : 0;
    t.useDelay = false;
    ++t.executed;
    // The first firing is not a repeat: with repeat = 2 the third firing makes executed 3 and is
    // the last.
    bool last = t.repeat != kRepeatForever && t.executed > t.repeat;
    // Marked before the call, so find() skips it and a call-back that schedules the same key again
    // gets a fresh entry.
    if (last) t.removed = true;
    Callback fn = t.fn;  // the call-back may reschedule and replace its own entry
    fn(passed);
}

void Scheduler::tick(float dtf) {
    double dt = dtf;
    ++ticking_;
    actions_.update(dt, frame_);

    for (size_t i = 0; i < updaters_.size(); ++i) {
        // A copy, because update() may add updaters and move the vector's storage.
        Updater u = updaters_[i];
        if (u.removed || u.addedFrame >= frame_ || !u.target->isRunning()) continue;
        // Keeps the node alive should its own update() drop the last other reference.
        RefPtr<Node> hold(u.target);
        u.target->update(dtf);
    }

    for (size_t i = 0; i < timers_.size(); ++i) {
        // The pointer survives growth of the vector, since each timer is a separate allocation.
        Timer* t = timers_[i].get();
        if (t->removed || t->addedFrame >= frame_ || !t->target || !t->target->isRunning()) continue;
        RefPtr<Node> hold(t->target);
        runTimer(*t, dt);
    }
    --ticking_;
    compact();
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const std::unique_ptr<Timer>& t) { return t->removed; });
    std::erase_if(updaters_, [](const Updater& u) { return u.removed; });
}

void Scheduler::clear() {
    timers_.clear();
    updaters_.clear();
    actions_.clear();
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->removed; }));
}

}  // namespace vellum
