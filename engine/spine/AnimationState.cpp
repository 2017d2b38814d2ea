/*
 * Plays animations on numbered tracks, with a queue per track and a cross-fade between one entry
 * and the next. update moves the clocks and switches entries; apply then poses the skeleton, lower
 * tracks first. Both setAnimation and the queue go through begin, which decides between a fade and
 * a hard cut. Animations that stop playing are kept in the track's resets until the next apply
 * undoes what they keyed.
 */
#include "spine/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "spine/Skeleton.h"
#include "spine/SkeletonData.h"

namespace vellum::skel {

float TrackEntry::animationTime() const {
    float d = animation ? animation->duration() : 0;
    if (d <= 0) return 0;
    return loop ? std::fmod(trackTime, d) : std::min(trackTime, d);
}

// Growing the vector can move the tracks, so pointers from earlier calls to track or current may
// no longer be valid.
AnimationState::Track* AnimationState::track(int index) {
    if (index < 0 || index >= kMaxTracks) return nullptr;
    if (static_cast<size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<size_t>(index) + 1);
    return &tracks_[static_cast<size_t>(index)];
}

const TrackEntry* AnimationState::current(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(index)];
    return t.active ? &t.current : nullptr;
}

size_t AnimationState::queued(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return 0;
    return tracks_[static_cast<size_t>(index)].queue.size();
}

// A pair with an unknown name is ignored, and a negative duration counts as 0. The pair is
// ordered: a mix from A to B says nothing about B to A.
void AnimationState::setMix(const std::string& from, const std::string& to, float duration) {
    const Animation* a = data_ ? data_->findAnimation(from) : nullptr;
    const Animation* b = data_ ? data_->findAnimation(to) : nullptr;
    if (a && b) mixes_[{a, b}] = std::max(0.0f, duration);
}

float AnimationState::mixDuration(const Animation* from, const Animation* to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

bool AnimationState::setAnimation(int index, const std::string& name, bool loop) {
    return setAnimation(index, data_ ? data_->findAnimation(name) : nullptr, loop);
}

bool AnimationState::addAnimation(int index, const std::string& name, bool loop, float delay) {
    return addAnimation(index, data_ ? data_->findAnimation(name) : nullptr, loop, delay);
}

// Only an entry that has posed the skeleton leaves anything to undo.
void AnimationState::retire(Track& t, const TrackEntry& e) {
    if (!e.applied || !e.animation) return;
    if (std::find(t.resets.begin(), t.resets.end(), e.animation) == t.resets.end()) t.resets.push_back(e.animation);
}

// Only one outgoing entry is kept. If a fade is still running, its older entry is retired and the
// current one becomes the new `from`.
void AnimationState::begin(Track& t, TrackEntry next) {
    if (t.active) {
        // An entry that has not posed the skeleton has nothing to fade from, so it is replaced at
        // once.
        float mix = t.current.applied ? mixDuration(t.current.animation, next.animation) : 0;
        if (t.mixing) retire(t, t.from);
        t.mixing = false;
        if (mix > 0) {
            t.from = t.current;
            t.mixing = true;
            next.mixDuration = mix;
            next.mixTime = 0;
        } else {
            retire(t, t.current);
        }
    }
    t.current = next;
    t.active = true;
}

bool AnimationState::setAnimation(int index, const Animation* animation, bool loop) {
    Track* t = animation ? track(index) : nullptr;
    if (!t) return false;
    t->queue.clear();
    TrackEntry e;
    e.animation = animation;
    e.loop = loop;
    begin(*t, e);
    return true;
}

bool AnimationState::addAnimation(int index, const Animation* animation, bool loop, float delay) {
    Track* t = animation ? track(index) : nullptr;
    if (!t) return false;
    TrackEntry e;
    e.animation = animation;
    e.loop = loop;
    if (!t->active) {
        // On an idle track the delay holds back the entry itself; in the queue it is compared with
        // the track time of the entry before.
        e.delay = std::max(0.0f, delay);
        begin(*t, e);
        return true;
    }
    const TrackEntry& last = t->queue.empty() ? t->current : t->queue.back();
    if (delay <= 0) {
        float d = last.animation->duration();
        if (d > 0) {
            // For a loop this is the end of the round in progress: with d = 2 and a track time of
            // 5 it is 2 * (1 + 2) = 6. A delay of 0 and a mix of 0.2 then give 5.8, so the fade
            // finishes as the round ends. A negative delay starts it earlier still.
            float end = last.loop ? d * (1 + std::floor(last.trackTime / d)) : std::max(d, last.trackTime);
            delay += end - mixDuration(last.animation, animation);
        } else {
            delay = last.trackTime;
        }
    }
    e.delay = std::max(0.0f, delay);
    t->queue.push_back(e);
    return true;
}

// Pending resets are dropped as well, so the skeleton keeps the pose it has.
void AnimationState::clearTrack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(index)];
    t.active = false;
    t.mixing = false;
    t.queue.clear();
    t.resets.clear();
}

void AnimationState::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(static_cast<int>(i));
}

void AnimationState::update(float dt) {
    for (Track& t : tracks_) {
        if (!t.active) continue;
        TrackEntry& cur = t.current;
        float step = dt;
        if (cur.delay > 0) {
            cur.delay -= step;
            if (cur.delay > 0) continue;
            // Only the time beyond the delay is played: a delay of 0.1 and a step of 0.25 leave
            // 0.15.
            step = -cur.delay;
            cur.delay = 0;
        }
        cur.trackTime += step;
        if (t.mixing) {
            t.from.trackTime += step;
            cur.mixTime += step;
            if (cur.mixTime >= cur.mixDuration) {
                t.mixing = false;
                // Retired so that the next apply resets the properties only the outgoing animation
                // keyed.
                retire(t, t.from);
            }
        }
        // Entries whose turn has come; time past the switch carries into the new entry.
        while (!t.queue.empty() && t.current.trackTime >= t.queue.front().delay) {
            TrackEntry next = t.queue.front();
            t.queue.erase(t.queue.begin());
            // With a delay of 2 and a track time of 2.25 the new entry starts at 0.25. It may
            // itself be long enough along to hand over to the one after, hence the loop.
            next.trackTime = t.current.trackTime - next.delay;
            // A delay left in place would make update and apply treat the entry as still waiting.
            next.delay = 0;
            begin(t, next);
        }
    }
}

void AnimationState::apply(Skeleton& skeleton) {
    // Undo first, so a lower track that still keys a property wins it back below.
    for (Track& t : tracks_) {
        // Properties the track's current animation also keys are skipped, as it takes them over.
        for (const Animation* gone : t.resets)
            for (uint32_t p : gone->properties())
                if (!(t.active && t.current.animation->keys(p))) skeleton.resetProperty(p, 1);
        t.resets.clear();
    }
    // What a lower track keys is not for a higher one to put back before its first key.
    below_.clear();
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.active || t.current.delay > 0) continue;
        TrackEntry& cur = t.current;
        eventTrack_ = static_cast<int>(i);
        if (t.mixing) {
            TrackEntry& from = t.from;
            // The outgoing pose goes on in full and the incoming one is blended over it, so 0.05 s
            // into a 0.2 s mix alpha is 0.25. Passing no sink keeps the outgoing animation from
            // firing events.
            from.animation->apply(skeleton, from.lastTime, from.trackTime, from.loop, 1, nullptr, below_.data(),
                                  below_.size());
            from.lastTime = from.trackTime;
            float alpha = cur.mixDuration > 0 ? std::min(1.0f, cur.mixTime / cur.mixDuration) : 1.0f;
            cur.animation->apply(skeleton, cur.lastTime, cur.trackTime, cur.loop, alpha, &sink_, below_.data(),
                                 below_.size());
            // What only the outgoing animation keys is reset by the same alpha, so it fades out
            // instead of jumping when the mix ends.
            for (uint32_t p : from.animation->properties())
                if (!cur.animation->keys(p)) skeleton.resetProperty(p, alpha);
        } else {
            cur.animation->apply(skeleton, cur.lastTime, cur.trackTime, cur.loop, 1, &sink_, below_.data(),
                                 below_.size());
        }
        // The next apply looks for events from here on, so those already sent do not fire twice.
        cur.lastTime = cur.trackTime;
        cur.applied = true;
        // Added after its own apply, so an animation does not count as being below itself.
        below_.push_back(cur.animation);
    }
}

}  // namespace vellum::skel
