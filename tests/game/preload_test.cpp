#include <map>
#include <set>

#include "GameTest.h"
#include "app/AssetInventory.h"
#include "base/Log.h"
#include "media/DecodeWorker.h"
#include "media/Texture.h"
#include "particles/ParticleLoader.h"
#include "phases/phase2/DecorationTables.h"
#include "scene/Sprite.h"
#include "screens/Level_Screen1.h"
#include "screens/LoadingScene.h"
#include "screens/MainScreen.h"
#include "screens/PhaseScenes.h"
#include "screens/SplashScreen.h"
#include "spine/SkeletonAnimation.h"
#include "toolkit/ScenePreload.h"

using namespace vellum;

namespace {

// Every scene, by the class of its layer (the splash screen is never read ahead, but may be).
struct NextScene {
    std::string name;
    std::function<Scene*()> make;
};
std::vector<NextScene> scenesReadAhead() {
    std::vector<NextScene> out = {{"SplashScreen", &SplashScreen::scene},
                                  {"MainScreen", &MainScreen::scene},
                                  {"LoadingScene", &LoadingScene::createScene},
                                  {"Level_Screen1", &Level_Screen1::scene}};
    for (int level = 1; level <= 5; ++level) out.push_back({phaseSceneName(level), phaseScene(level)});
    return out;
}

std::set<std::string> filesOf(const std::vector<SceneLoad>& loads) {
    std::set<std::string> out;
    for (const auto& l : loads) out.insert(l.file);
    return out;
}

class PreloadTest : public GameTest {
protected:
    void frame() { Director::getInstance()->mainLoop(1.0f / 60); }

    // No picture, skeleton, particle definition or sound duration known, and the last scene gone.
    void coldCaches() {
        Director::getInstance()->replaceScene(Scene::create());
        frame();
        frame();
        TextureCache::instance().clear();  // after the worker is done with any read-ahead
        SkeletonAnimation::releasePreloaded();
        ParticleLoader::instance().clear();
        AudioEngine::instance().reset();
    }
    // The files read while `step` runs. The labels' fonts are no scene's: the first label of the run
    // opens them, and they stay open.
    std::set<std::string> readDuring(const std::function<void()>& step) {
        std::set<std::string> read;
        FileLookup::instance().setReadListener([&](const std::string& name) {
            if (!name.starts_with("fonts/")) read.insert(name);
        });
        step();
        FileLookup::instance().setReadListener(nullptr);
        return read;
    }
    // Builds the scene for real from cold caches and brings it in; the files it read meanwhile.
    std::set<std::string> coldBuild(const std::function<Scene*()>& make, const std::function<void()>& before) {
        coldCaches();
        before();
        return readDuring([&] {
            Director::getInstance()->replaceScene(make());
            frame();
        });
    }
};

}  // namespace

// The lists are the scenes' own: built for real in each state that changes what they load, a
// scene reads nothing its list lacks, and its list names nothing no build of it reads.
TEST_F(PreloadTest, EverySceneLoadsWhatItsListNamesAndNothingElse) {
    runBareScene();
    // Besides the state of a fresh launch: the sound switches pick the title screen's button
    // pictures; the first draw picks phase 4's pattern, so each of the five gets a seed that draws it.
    std::multimap<std::string, std::function<void()>> otherStates = {{"MainScreen", [] { music = 0, effects = 0; }}};
    for (uint32_t pattern = 0, seed = 1; pattern < 5; ++seed) {
        random::seed(seed);
        if (random::next32() % 5 != pattern) continue;
        otherStates.emplace("P4_Star_Puzzel", [seed] { random::seed(seed); });
        ++pattern, seed = 0;
    }
    for (const auto& scene : scenesReadAhead()) {
        SCOPED_TRACE(scene.name);
        auto loads = sceneLoads(scene.name);
        ASSERT_TRUE(loads) << scene.name << " has no load list";
        std::vector<std::function<void()>> states = {[] {}};
        for (auto [at, end] = otherStates.equal_range(scene.name); at != end; ++at) states.push_back(at->second);
        std::set<std::string> listed = filesOf(*loads), readByAny;
        for (const auto& state : states) {
            std::set<std::string> read = coldBuild(scene.make, [&] {
                music = 1, effects = 1;
                random::seed(1);
                state();
            });
            EXPECT_EQ(Director::getInstance()->getRunningScene()->sceneName(), scene.name);
            for (const auto& file : read) {
                EXPECT_TRUE(listed.count(file)) << scene.name << " loads \"" << file << "\", which its list lacks";
                readByAny.insert(file);
            }
        }
        for (const auto& file : listed)
            EXPECT_TRUE(readByAny.count(file)) << scene.name << "'s list names \"" << file << "\", which it never loads";
    }
}

// Each file stands in one list only (pieces several scenes build are shared lists), is a name of
// the pack, and every shared list is taken in by some scene.
TEST_F(PreloadTest, TheListsNameEachFileOnceAndOnlyFilesOfThePack) {
    const std::set<std::string> pack(assetInventory().begin(), assetInventory().end());
    std::map<std::string, std::string> listOf;
    std::set<std::string> scenes, takenIn;
    for (const auto& s : scenesReadAhead()) scenes.insert(s.name);
    for (const auto& [name, lines] : sceneLoadLists())
        for (const auto& line : lines) {
            if (line.rfind("+ ", 0) == 0) {
                takenIn.insert(line.substr(2));
                continue;
            }
            std::string file = line.rfind("music: ", 0) == 0 ? line.substr(7) : line;
            EXPECT_TRUE(pack.count(file)) << name << " names \"" << file << "\", which the inventory lacks";
            auto [at, fresh] = listOf.emplace(file, name);
            EXPECT_TRUE(fresh) << "\"" << file << "\" is listed in " << at->second << " and in " << name;
        }
    for (const auto& [name, lines] : sceneLoadLists()) {
        EXPECT_TRUE(scenes.count(name) || takenIn.count(name)) << "no scene takes in the list " << name;
        EXPECT_FALSE(scenes.count(name) && takenIn.count(name)) << name << " is a scene's list and taken in too";
    }
}

// Once the worker is done with a scene's list, its real build reads no file itself: every picture,
// skeleton, particle definition and sound it loads was read ahead, and the read-ahead said nothing.
TEST_F(PreloadTest, AfterTheReadAheadTheRealBuildReadsNoFile) {
    runBareScene();
    for (const auto& scene : scenesReadAhead()) {
        SCOPED_TRACE(scene.name);
        coldCaches();
        size_t eventsBefore = events->all().size();
        preloadNextScene(scene.name);
        TextureCache::instance().waitForPreload();
        EXPECT_EQ(events->all().size(), eventsBefore);
        EXPECT_GT(TextureCache::instance().count(), 0u);
        for (const auto& file : readDuring([&] { scene.make(); }))
            ADD_FAILURE() << scene.name << "'s build read \"" << file << "\" itself";
    }
    EXPECT_EQ(events->count("missing_asset"), 0u);
}

// A list naming a file twice reads it once; one naming a file the pack lacks skips it, and the build
// reports it once, as it would without a read-ahead; a scene with no list says so in one debug line.
TEST_F(PreloadTest, BadListsAreReadAsFarAsTheyGo) {
    runBareScene();
    const SceneLoadLists lists = {{"Odd", {"Main_bg.png", "+ shared", "no such picture.png", "Main_bg.png", "+ nowhere"}},
                                  {"shared", {"Main_bg.png", "Main_Title.png", "+ shared"}}};
    auto loads = sceneLoads("Odd", lists);
    ASSERT_TRUE(loads);
    std::vector<std::string> files;
    for (const auto& l : *loads) files.push_back(l.file);
    EXPECT_EQ(files, (std::vector<std::string>{"Main_bg.png", "Main_Title.png", "no such picture.png"}));

    auto& cache = TextureCache::instance();
    cache.clear();
    readAhead(*loads);
    cache.waitForPreload();
    EXPECT_EQ(events->count("missing_asset"), 0u) << "the read-ahead reports nothing itself";
    EXPECT_TRUE(cache.getIfLoaded("Main_bg.png"));
    Sprite::create("no such picture.png");
    Sprite::create("no such picture.png");
    ASSERT_EQ(events->count("missing_asset"), 1u);
    EXPECT_EQ(events->of("missing_asset")[0]["file"], "no such picture.png");

    std::vector<std::string> lines;
    log::resetOnce();
    log::setSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Debug) lines.emplace_back(text);
    });
    log::setThreshold(LogLevel::Debug);
    preloadNextScene("NoListScene");
    preloadNextScene("NoListScene");
    log::setThreshold(LogLevel::Info);
    log::setSink(nullptr);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_TRUE(DecodeWorker::instance().idle());
}
