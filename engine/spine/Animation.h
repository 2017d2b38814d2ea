#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vellum::skel {

class Skeleton;

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1, balance = 0;
};

// A keyed event of an animation, with the values set on that key.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

using EventSink = std::function<void(const Event&)>;

// What a timeline keys; two timelines with one id move the same thing.
enum class Property : uint32_t {
    Rotate, Translate, Scale, Shear, Attachment, Color, Deform, DrawOrder, Event,
    TwoColor, IkConstraint, TransformConstraint, PathPosition, PathSpacing, PathMix,
};
constexpr uint32_t propertyId(Property p, int target) {
    return (static_cast<uint32_t>(p) << 24) | static_cast<uint32_t>(target);
}

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at `time`, `alpha` of the way from the current pose to the keyed one.
    // Before the first key a timeline leaves its property alone, unless `first` (no track below
    // keys the property): then it goes back towards the setup pose. Events keyed after
    // `lastTime` and up to `time` go to `events`.
    virtual void apply(Skeleton& skeleton, float lastTime, float time, float alpha, bool first,
                       const EventSink* events) const = 0;
    virtual uint32_t propertyId() const = 0;
    virtual float duration() const = 0;
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    const std::vector<std::unique_ptr<Timeline>>& timelines() const { return timelines_; }
    // Sorted ids of everything this animation keys.
    const std::vector<uint32_t>& properties() const { return properties_; }
    bool keys(uint32_t property) const;

    // A looping animation wraps both times into its duration; events crossing the wrap fire too.
    // `below` are the animations of lower tracks: what they key is not this one's to reset
    // before its first key.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, float alpha, const EventSink* events,
               const Animation* const* below = nullptr, size_t belowCount = 0) const;

private:
    std::string name_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::vector<uint32_t> properties_;
    float duration_ = 0;
};

}  // namespace vellum::skel
