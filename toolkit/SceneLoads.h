#pragma once
// What the set-up of each scene loads, as data: one list per scene in assets/inventory/scenes/,
// named after the class of the scene's layer, compiled in. A line is a file name exactly as the
// game loads it; "+ NAME" takes in the shared list NAME (pieces several scenes build, listed
// once); "music: FILE" is a sound the scene streams as music rather than plays as an effect.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct SceneLoad {
    std::string file;
    bool music = false;
};

using SceneLoadLists = std::map<std::string, std::vector<std::string>>;

// Every list as written, by name: the scenes' and the shared ones. Made by the build.
const SceneLoadLists& sceneLoadLists();

// The scene's list with its shared lists taken in, each file once, in the order first named;
// nullopt when the scene has no list. A shared list that does not exist is logged and skipped.
std::optional<std::vector<SceneLoad>> sceneLoads(const std::string& scene,
                                                 const SceneLoadLists& lists = sceneLoadLists());
