#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Puppet.h"

// Builds one animation from keys given at fractions of its duration (0 = start, 1 = end), so the
// same movement serves animations of different lengths. `finish` keys every moving bone and
// every face slot the animation leaves alone at its setup value: each animation then sets the
// whole pose it shows, whatever played before it.
class AnimationMaker {
public:
    AnimationMaker(std::string name, double duration) {
        anim_.name = std::move(name);
        anim_.duration = duration;
    }
    double duration() const { return anim_.duration; }

    AnimationMaker& rotate(const std::string& bone, std::vector<std::pair<double, double>> keys) {
        auto& list = anim_.rotate[bone];
        for (auto [f, angle] : keys) list.push_back({f * anim_.duration, angle});
        return *this;
    }
    AnimationMaker& translate(const std::string& bone, std::vector<std::tuple<double, double, double>> keys) {
        auto& list = anim_.translate[bone];
        for (auto [f, x, y] : keys) list.push_back({f * anim_.duration, x, y});
        return *this;
    }
    AnimationMaker& scale(const std::string& bone, std::vector<std::tuple<double, double, double>> keys) {
        auto& list = anim_.scale[bone];
        for (auto [f, x, y] : keys) list.push_back({f * anim_.duration, x, y});
        return *this;
    }
    AnimationMaker& show(const std::string& slot, double f, const std::string& attachment) {
        anim_.attachment[slot].push_back({f * anim_.duration, attachment});
        return *this;
    }
    // Eyes closed from `f` for 0.12 s, then `open` again.
    AnimationMaker& blink(const std::string& slot, double f, const std::string& closed, const std::string& open) {
        show(slot, f, closed);
        anim_.attachment[slot].push_back({f * anim_.duration + 0.12, open});
        return *this;
    }
    bool keysAttachment(const std::string& slot) const { return anim_.attachment.count(slot) > 0; }

    PuppetAnimation finish(const std::vector<std::string>& movingBones,
                           const std::map<std::string, std::string>& faceDefaults) {
        // Held values are keyed at both ends, so every timeline spans the whole animation (its
        // length is the time of its last key).
        double end = anim_.duration;
        for (const auto& b : movingBones) {
            if (!anim_.rotate.count(b)) anim_.rotate[b] = {{0, 0}, {end, 0}};
            if (!anim_.translate.count(b)) anim_.translate[b] = {{0, 0, 0}, {end, 0, 0}};
            if (!anim_.scale.count(b)) anim_.scale[b] = {{0, 1, 1}, {end, 1, 1}};
        }
        auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
        for (auto& [b, keys] : anim_.rotate) std::stable_sort(keys.begin(), keys.end(), byTime);
        for (auto& [b, keys] : anim_.translate) std::stable_sort(keys.begin(), keys.end(), byTime);
        for (auto& [b, keys] : anim_.scale) std::stable_sort(keys.begin(), keys.end(), byTime);
        for (auto& [s, keys] : anim_.attachment) std::stable_sort(keys.begin(), keys.end(), byTime);
        auto extend = [end](auto& keys) {
            if (!keys.empty() && keys.back().time < end) {
                auto last = keys.back();
                last.time = end;
                keys.push_back(last);
            }
        };
        for (auto& [b, keys] : anim_.rotate) extend(keys);
        for (auto& [b, keys] : anim_.translate) extend(keys);
        for (auto& [b, keys] : anim_.scale) extend(keys);
        for (const auto& [slot, attachment] : faceDefaults) {
            auto& keys = anim_.attachment[slot];
            bool atStart = std::any_of(keys.begin(), keys.end(), [](const auto& k) { return k.time == 0; });
            if (!atStart) keys.insert(keys.begin(), {0, attachment});
        }
        return anim_;
    }

private:
    PuppetAnimation anim_;
};
