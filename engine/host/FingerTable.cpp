/*
 * Turns one host touch event into what the game is told, using the map of fingers still down.
 * apply() looks each finger up by host id, sorts it into cancelled, points or unknown, and updates
 * the map as it goes.
 */
#include "host/FingerTable.h"

#include <set>

namespace vellum {

int FingerTable::smallestFree() const {
    std::set<int> used;
    for (const auto& [host, f] : down_) used.insert(f.gameId);
    int id = 0;
    while (used.count(id)) ++id;
    return id;
}

std::optional<int> FingerTable::gameId(int64_t hostId) const {
    auto it = down_.find(hostId);
    if (it == down_.end()) return std::nullopt;
    return it->second.gameId;
}

FingerTable::Outcome FingerTable::apply(TouchPhase phase, const std::vector<HostPoint>& fingers, Ids ids) {
    Outcome out;
    for (const auto& f : fingers) {
        auto it = down_.find(f.id);
        if (phase == TouchPhase::Began) {
            if (it != down_.end()) {
                out.cancelled.emplace_back(it->second.gameId, it->second.at);
                down_.erase(it);
            }
            // The old entry is erased first so its game id is free again: under Smallest, with
            // host 7 alone down as 0, a second Began cancels 0 and begins 0.
            const int game = ids == Ids::AsGiven ? static_cast<int>(f.id) : smallestFree();
            down_[f.id] = {game, f.at};
            out.points.emplace_back(game, f.at);
            continue;
        }
        if (it == down_.end()) {
            out.unknown.push_back(f.id);
            continue;
        }
        out.points.emplace_back(it->second.gameId, f.at);
        if (phase == TouchPhase::Moved)
            it->second.at = f.at;
        else
            down_.erase(it);
    }
    return out;
}

}  // namespace vellum
