#include "GameTest.h"
#include "media/Texture.h"
#include "screens/Level_Screen1.h"
#include "screens/MainScreen.h"
#include "screens/PhaseScenes.h"
#include "toolkit/ScenePreload.h"

using namespace vellum;

namespace {
class PreloadTest : public GameTest {};
}  // namespace

// Every scene a button leads to: built dry, it leaves no event, no draw from the random sources
// and no change of scene; once the worker is done, the real build decodes no picture itself.
TEST_F(PreloadTest, AReadAheadLeavesNoTraceAndTheRealBuildFindsEveryPictureDecoded) {
    launch();
    ASSERT_TRUE(runUntilScene("MainScreen"));
    seconds(2.5);
    auto& cache = TextureCache::instance();
    std::vector<std::pair<const char*, std::function<Scene*()>>> next = {
        {"level selection", &Level_Screen1::scene}, {"title", &MainScreen::scene}};
    for (int level = 1; level <= 5; ++level) next.emplace_back("phase", phaseScene(level));
    for (auto& [what, make] : next) {
        SCOPED_TRACE(what);
        cache.clear();
        size_t eventsBefore = events->all().size();
        random::State before = random::save();
        Scene* running = Director::getInstance()->getRunningScene();
        preloadNextScene(make);
        random::State after = random::save();
        EXPECT_EQ(events->all().size(), eventsBefore);
        EXPECT_TRUE(before.ints == after.ints && before.reals == after.reals);
        EXPECT_EQ(Director::getInstance()->getRunningScene(), running);
        cache.waitForPreload();
        size_t decoded = cache.count();
        EXPECT_GT(decoded, 0u);
        make();
        EXPECT_EQ(cache.count(), decoded) << "the build decoded a picture the read-ahead missed";
        frames(1);
    }
    EXPECT_EQ(events->count("missing_asset"), 0u);
}
