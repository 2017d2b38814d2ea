// Drawing off-screen for a long time: the GL driver must not keep every frame queued.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/ProcessMemory.h"
#include "desktop/Desktop.h"
#include "game/GameTest.h"

#ifdef __SANITIZE_ADDRESS__
// The sanitizer holds freed blocks back (256 MB of them by default) before reusing them, which
// would read as growth here; a small hold-back keeps the check about the program.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8:thread_local_quarantine_size_kb=64"; }
#endif

namespace {

class OffscreenMemoryTest : public GameTest {};

TEST_F(OffscreenMemoryTest, TheMainScreenDrawnForThousandsOfFramesHoldsAFlatLine) {
    vellum::HeadlessHooks hooks = desktop::offscreenRenderHooks();
    launch();
    hooks.launched(sim->contract());
    sim->setFrameHook(hooks.frame);
    // The surface opens on a thread of its own; a frame read back shows that it did.
    const std::string shot = ::testing::TempDir() + "offscreen_memory_first.png";
    ASSERT_TRUE(hooks.screenshot(shot)) << "no off-screen surface";
    std::remove(shot.c_str());
    vellum::resetPeakResident();  // whatever earlier tests of this program held is not this run's
    frames(200);
    ASSERT_EQ(sceneName(), "MainScreen");
    const double settled = vellum::peakResidentMegabytes();
    frames(1800);
    EXPECT_LE(vellum::peakResidentMegabytes(), settled + 50)
        << "peak after 200 frames: " << settled << " MB";
    hooks.finished(sim->contract());
}

}  // namespace
