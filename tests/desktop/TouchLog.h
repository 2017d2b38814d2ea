#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "input/Listeners.h"
#include "scene/Node.h"

namespace desktop_test {

// What an all-at-once listener on a node was handed, one entry per multi-touch event.
struct TouchLog {
    struct Entry {
        std::string phase;
        std::vector<int> ids;
        std::vector<vellum::Vec2> at;
    };
    std::vector<Entry> events;

    void listenOn(vellum::Node* node);
    // "began 0,1" style summary of every event, for one-line expectations.
    std::vector<std::string> phases() const;
};

}  // namespace desktop_test
