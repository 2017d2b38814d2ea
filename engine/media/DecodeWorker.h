#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vellum {

// One background thread that reads and decodes files ahead of need (in the browser, which has no
// threads here, the same work done a piece per frame in pump()). Each piece of work runs on
// the worker and returns a hand-over, which runs later on the main thread (in pump(), or in
// finish() when the main thread needs the result now), so caches are only ever touched there.
// Work is keyed by what it makes ("texture:a.png"); a key is done once.
class DecodeWorker {
public:
    using HandOver = std::function<void()>;
    using Work = std::function<HandOver()>;

    static DecodeWorker& instance();

    // Queues work unless its key is queued, running or waiting for its hand-over already.
    void post(const std::string& key, Work work);
    bool has(const std::string& key) const;
    // Main thread, when the result is needed: work the worker has not started is done right
    // here, work it is doing is waited for; then its hand-over runs. False for an unknown key.
    bool finish(const std::string& key);
    // Main thread, once a frame: runs the hand-overs of everything finished, in posting order.
    void pump();
    // Waits for everything queued and hands it all over.
    void drain();
    bool idle() const;

private:
    enum class State { Queued, Running, Done };
    struct Item {
        std::string key;
        Work work;
        HandOver handOver;
        State state = State::Queued;
    };
    DecodeWorker() = default;
    void run();
    // Runs a queued item's work with the lock let go meanwhile; the item is done after.
    void decode(Item& item, std::unique_lock<std::mutex>& lock);
    std::shared_ptr<Item> find(const std::string& key) const;  // under the lock
    void handOver(const std::shared_ptr<Item>& item);          // without the lock

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::shared_ptr<Item>> items_;  // posting order, until handed over
    [[maybe_unused]] bool started_ = false;  // the thread runs (never in the browser)
};

}  // namespace vellum
