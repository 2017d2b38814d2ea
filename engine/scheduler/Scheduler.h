#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actions/ActionManager.h"

namespace vellum {

class Node;

// Per-target call-backs with interval, repeat count and delay, and the frame's action step.
// One tick: actions first, then every node's update(), then timers in the order they were
// scheduled. Anything scheduled during frame N first advances in frame N + 1. Timers of nodes
// outside the running scene do not advance.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xFFFFFFFEu;

    // Already scheduled: only the interval changes (no second copy, the count goes on).
    void schedule(Node* target, Callback fn, const std::string& key, float interval, unsigned repeat, float delay);
    // Already scheduled: re-armed to fire once, `delay` after now.
    void scheduleOnce(Node* target, Callback fn, const std::string& key, float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAllForTarget(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);

    // Starts a new frame; everything added from here on waits for the next one.
    void beginFrame() { ++frame_; }
    uint64_t frame() const { return frame_; }
    // Runs the frame's actions, updates and timers.
    void tick(float dt);

    ActionManager& actionManager() { return actions_; }
    void clear();
    size_t timerCount() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback fn;
        double interval = 0;
        unsigned repeat = kRepeatForever;
        double delay = 0;
        bool useDelay = false;
        double elapsed = 0;
        unsigned executed = 0;
        uint64_t addedFrame = 0;
        bool removed = false;
    };
    Timer* find(const Node* target, const std::string& key) const;
    void runTimer(Timer& t, double dt);
    void compact();

    std::vector<std::unique_ptr<Timer>> timers_;
    struct Updater {
        Node* target;
        uint64_t addedFrame;
        bool removed;
    };
    std::vector<Updater> updaters_;
    ActionManager actions_;
    uint64_t frame_ = 0;
    int ticking_ = 0;
};

}  // namespace vellum
