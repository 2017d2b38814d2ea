#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "spine/Animation.h"

namespace vellum::skel {

class Skeleton;
class SkeletonData;

// One animation playing, or waiting to play, on a track.
struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = false;
    // Queued: starts once the entry before it has played this long. Current: seconds still to
    // wait before it plays.
    float delay = 0;
    float trackTime = 0;  // seconds played
    float lastTime = -1;  // track time of the last pose, for events
    float mixDuration = 0, mixTime = 0;
    bool applied = false;  // has posed the skeleton at least once

    // Time within the animation: wrapped when looping, held at the end when not.
    float animationTime() const;
    // A non-looping entry that has reached its end (and holds its last pose).
    bool finished() const { return !loop && animation && trackTime >= animation->duration(); }
};

// Plays animations on numbered tracks, lower tracks first so higher ones override them.
//
// setAnimation replaces a track's entry and queue. addAnimation queues after the last entry;
// with delay <= 0 it starts when that entry ends (a looping one at the end of the cycle it is
// in), earlier by the mix duration and by -delay; a positive delay counts from the start of
// that entry. An entry on an empty track waits its delay, then plays. With no mix set, a new
// animation takes over at once and what only the old one keyed goes back to the setup pose.
// Clearing a track stops it where it is and leaves the pose alone.
class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // False when the track number or the animation is unknown; the track is then left as it was.
    bool setAnimation(int track, const std::string& name, bool loop);
    bool setAnimation(int track, const Animation* animation, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    bool addAnimation(int track, const Animation* animation, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);

    // Cross-fade time between two animations (seconds); 0 unless set.
    void setMix(const std::string& from, const std::string& to, float duration);
    void setDefaultMix(float duration) { defaultMix_ = duration; }
    float mixDuration(const Animation* from, const Animation* to) const;

    void update(float dt);
    void apply(Skeleton& skeleton);

    // The playing entry of a track, or null.
    const TrackEntry* current(int track) const;
    size_t queued(int track) const;
    size_t trackCount() const { return tracks_.size(); }

    // Events keyed in the playing animations, with their track.
    void setEventListener(std::function<void(int track, const Event&)> listener) { listener_ = std::move(listener); }

    static constexpr int kMaxTracks = 64;

private:
    struct Track {
        bool active = false;
        TrackEntry current;
        std::vector<TrackEntry> queue;
        bool mixing = false;
        TrackEntry from;
        // Animations taken off this track whose keyed properties go back to the setup pose.
        std::vector<const Animation*> resets;
    };
    Track* track(int index);
    void begin(Track& t, TrackEntry next);
    static void retire(Track& t, const TrackEntry& e);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::map<std::pair<const Animation*, const Animation*>, float> mixes_;
    float defaultMix_ = 0;
    std::function<void(int, const Event&)> listener_;
    std::vector<const Animation*> below_;  // scratch for apply
    int eventTrack_ = 0;
    EventSink sink_ = [this](const Event& e) {
        if (listener_) listener_(eventTrack_, e);
    };
};

}  // namespace vellum::skel
