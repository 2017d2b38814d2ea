// Kept storms (tests/fixtures/storms): many fingers under random ids whose ends are often lost,
// back keys, app switches and odd host calls, each followed by probes that bring the app back
// and tap the home and back buttons. Wherever a probe starts in a phase or the level selection,
// its taps must leave that scene: no lost finger may leave a way out dead. (A phase whose home
// button is not shown yet, as phase 1's before a house is chosen, has no way out to probe.)
#include <filesystem>
#include <fstream>
#include <sstream>

#include "GameTest.h"
#include "sim/TreeDump.h"

namespace {

const std::set<std::string> kWayOut = {"Level_Screen1",  "phase1_buildView", "P2_Room_Decoration",
                                       "P3_Eating_View", "P4_Star_Puzzel",   "phase5_sleepingView"};

// Whether the phase's home button (the menu item showing "menu.png") and all above it are visible.
bool homeButtonShown() {
    auto nodes = vellum::dumpTree(vellum::Director::getInstance()->getRunningScene());
    std::map<std::string, const nlohmann::json*> byPath;
    for (const auto& n : nodes) byPath[n["path"]] = &n;
    for (const auto& n : nodes) {
        if (n.value("image", "") != "menu.png") continue;
        std::string path = n["path"];
        path = path.substr(0, path.rfind('/'));  // the item; of its two pictures one is hidden
        auto parent = byPath.find(path);
        if (parent == byPath.end() || (*parent->second)["type"] != "MenuItemImage") continue;
        for (; !path.empty(); path = path.find('/') == std::string::npos ? "" : path.substr(0, path.rfind('/')))
            if (byPath.count(path) && !(*byPath[path])["visible"].get<bool>()) return false;
        return true;
    }
    return false;
}

class StormTest : public GameTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(StormTest, EveryProbeFindsTheWayOut) {
    std::ifstream in(std::string(FIXTURE_DIR "/storms/") + GetParam());
    ASSERT_TRUE(in);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<std::string> lines;
    for (std::string l; std::getline(text, l);) lines.push_back(l);
    std::string error;
    auto script = vellum::Script::parse(text.str(), vellum::Simulator::hostFunctionNames(), error);
    ASSERT_TRUE(script) << error;

    launch();
    std::string probeScene;
    size_t scenesBefore = 0;
    int probes = 0;
    for (const auto& c : script->commands) {
        ASSERT_TRUE(sim->runCommand(c, error)) << error;
        const std::string& source = lines[static_cast<size_t>(c.line - 1)];
        if (source.find("before the way out") != std::string::npos) {
            probeScene = sceneName() == "Level_Screen1" || homeButtonShown() ? sceneName() : "";
            scenesBefore = events->of("scene").size();
        } else if (source.find("after back") != std::string::npos && kWayOut.count(probeScene)) {
            ++probes;
            EXPECT_GT(events->of("scene").size(), scenesBefore)
                << "line " << c.line << ": still in " << probeScene << " after the home and back taps";
        }
    }
    EXPECT_GT(probes, 0);
}

INSTANTIATE_TEST_SUITE_P(Kept, StormTest,
                         ::testing::Values("phase1.play", "phase2.play", "phase3.play", "phase4.play", "phase5.play"),
                         [](const auto& info) { return info.param.substr(0, info.param.find('.')); });

}  // namespace
