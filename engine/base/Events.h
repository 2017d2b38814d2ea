#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vellum {

// The event log: the black-box record of what a run did (scenes, sounds, host calls, store
// writes, missing assets...). Every record carries `t` (simulated seconds since launch) and `ev`.
// Sinks receive each record; with no sink emitting costs one check.
class Events {
public:
    using Sink = std::function<void(const nlohmann::json&)>;

    static Events& instance();

    int addSink(Sink sink);          // returns a handle for removeSink
    void removeSink(int handle);
    void clearSinks();
    bool active() const { return !sinks_.empty(); }

    void setTime(double seconds) { time_ = seconds; }
    double time() const { return time_; }

    void emit(const char* ev, nlohmann::json fields = nlohmann::json::object());

private:
    std::vector<std::pair<int, Sink>> sinks_;
    int nextHandle_ = 1;
    double time_ = 0;
};

// Collects records in memory; used by tests and the simulator's counters.
class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    const std::vector<nlohmann::json>& all() const { return records_; }
    std::vector<nlohmann::json> of(const std::string& ev) const;
    size_t count(const std::string& ev) const { return of(ev).size(); }
    void clear() { records_.clear(); }

private:
    int handle_;
    std::vector<nlohmann::json> records_;
};

}  // namespace vellum
