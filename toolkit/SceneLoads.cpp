/*
 * Flattens a scene's load list by walking depth-first through the lists it takes in. sceneLoads()
 * checks that the scene has a list, then one Expansion carries the result and the names seen so
 * far through the recursion. Files of a shared list therefore land where its "+ " line stands.
 */
#include "toolkit/SceneLoads.h"

#include <set>

#include "base/Log.h"

using namespace vellum;

namespace {
constexpr const char* kTakeIn = "+ ";
constexpr const char* kMusic = "music: ";

bool startsWith(const std::string& s, const char* head) { return s.rfind(head, 0) == 0; }

struct Expansion {
    const SceneLoadLists& lists;
    std::vector<SceneLoad> loads;
    std::set<std::string> files, listsTaken;

    void takeIn(const std::string& name, const std::string& from) {
        auto list = lists.find(name);
        if (list == lists.end()) {
            if (log::once("scene-loads-unknown:" + name))
                log::error("load list \"%s\" takes in \"%s\", which is no list; skipped", from.c_str(), name.c_str());
            return;
        }
        // Marked before its lines are read, which ends a cycle: if A takes in B and B takes in A,
        // the second visit to A returns here.
        if (!listsTaken.insert(name).second) return;  // taken in already (or taking itself in)
        for (const std::string& line : list->second) {
            if (startsWith(line, kTakeIn)) {
                takeIn(line.substr(std::char_traits<char>::length(kTakeIn)), name);
                continue;
            }
            SceneLoad load;
            load.music = startsWith(line, kMusic);
            load.file = load.music ? line.substr(std::char_traits<char>::length(kMusic)) : line;
            // The first mention also fixes the music flag.
            if (files.insert(load.file).second) loads.push_back(std::move(load));
        }
    }
};
}  // namespace

std::optional<std::vector<SceneLoad>> sceneLoads(const std::string& scene, const SceneLoadLists& lists) {
    if (!lists.count(scene)) return std::nullopt;
    Expansion e{lists, {}, {}, {}};
    e.takeIn(scene, scene);
    return std::move(e.loads);
}
