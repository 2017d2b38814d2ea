#include "base/Events.h"

#include <cmath>

#include "base/LogText.h"

namespace vellum {

Events& Events::instance() {
    static Events e;
    return e;
}

int Events::addSink(Sink sink) {
    sinks_.emplace_back(nextHandle_, std::move(sink));
    return nextHandle_++;
}

void Events::removeSink(int handle) {
    std::erase_if(sinks_, [&](auto& s) { return s.first == handle; });
}

void Events::clearSinks() { sinks_.clear(); }

void Events::emit(const char* ev, nlohmann::json fields) {
    if (sinks_.empty()) return;
    nlohmann::json record = nlohmann::json::object();
    // Rounded so that the log reads 1.5 rather than 1.4999999999.
    record["t"] = std::round(time_ * 10000.0) / 10000.0;
    record["ev"] = ev;
    if (fields.is_object()) {
        logNumbers(fields);  // the time above is rounded already and stays as it is
        for (auto& [k, v] : fields.items()) record[k] = v;
    }
    auto copy = sinks_;  // a sink may remove itself
    for (auto& [h, s] : copy) s(record);
}

EventRecorder::EventRecorder() {
    handle_ = Events::instance().addSink([this](const nlohmann::json& r) { records_.push_back(r); });
}

EventRecorder::~EventRecorder() { Events::instance().removeSink(handle_); }

std::vector<nlohmann::json> EventRecorder::of(const std::string& ev) const {
    std::vector<nlohmann::json> out;
    for (auto& r : records_)
        if (r["ev"] == ev) out.push_back(r);
    return out;
}

}  // namespace vellum
