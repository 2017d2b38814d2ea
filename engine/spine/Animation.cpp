/*
 * Poses a skeleton from a set of timelines. The constructor works out the longest duration and a
 * sorted list of property ids without duplicates; keys depends on that order for its binary
 * search.
 */
#include "spine/Animation.h"

#include <algorithm>
#include <cmath>

namespace vellum::skel {

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : name_(std::move(name)), timelines_(std::move(timelines)) {
    for (const auto& t : timelines_) {
        duration_ = std::max(duration_, t->duration());
        // Event timelines hold no pose, so they are left out of what can be reset or claimed by a
        // lower track.
        if (t->propertyId() != propertyId(Property::Event, 0)) properties_.push_back(t->propertyId());
    }
    std::sort(properties_.begin(), properties_.end());
    properties_.erase(std::unique(properties_.begin(), properties_.end()), properties_.end());
}

bool Animation::keys(uint32_t property) const {
    return std::binary_search(properties_.begin(), properties_.end(), property);
}

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, float alpha,
                      const EventSink* events, const Animation* const* below, size_t belowCount) const {
    if (loop && duration_ > 0) {
        time = std::fmod(time, duration_);
        // After a wrap lastTime can exceed time: with duration 1, 0.9 to 1.1 becomes 0.9 to 0.1.
        if (lastTime > 0) lastTime = std::fmod(lastTime, duration_);
    }
    for (const auto& t : timelines_) {
        bool first = true;
        for (size_t i = 0; i < belowCount && first; ++i) first = !below[i]->keys(t->propertyId());
        t->apply(skeleton, lastTime, time, alpha, first, events);
    }
}

}  // namespace vellum::skel
