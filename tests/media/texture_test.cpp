/*
 * Runs the texture cache, sprites and decodeImage over small fixture pictures and checks what is
 * shown, what is reported and how often, and when a texture is let go. Sprites ask the shared
 * TextureCache by file name, and preloads decode ahead on a worker and reach the cache when the
 * test thread pumps or waits. The cache, the file lookup and the log's once-only memory outlive a
 * single step, so cases that need a fresh start clear them first, and hooks or folders set by a
 * test are put back at its end.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "MediaTest.h"
#include "director/Transition.h"
#include "media/DecodeWorker.h"
#include "scene/Sprite.h"

using namespace vellum;
namespace fs = std::filesystem;

namespace {

// copyToTempFolder and TearDown build the same path from the process id, so the folder needs no
// member to remember it, and tests that never made one share the same clean-up.
class TextureTest : public MediaTest {
protected:
    // A folder of its own, so that files can be taken away after loading.
    fs::path copyToTempFolder(const std::vector<std::string>& files) {
        // The process id keeps test programs that run side by side out of each other's folder.
        fs::path dir = fs::temp_directory_path() / ("vellum-textures-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Without overwrite_existing, copy_file would throw if a file of that name were already in
        // the folder.
        for (auto& f : files) fs::copy_file(fs::path(FIXTURE_DIR "/media") / f, dir / f, fs::copy_options::overwrite_existing);
        FileLookup::instance().setSearchPaths({dir.string()});
        return dir;
    }
    void TearDown() override {
        // remove_all on a folder that does not exist removes nothing and does not throw.
        fs::remove_all(fs::temp_directory_path() / ("vellum-textures-" + std::to_string(::getpid())));
        MediaTest::TearDown();
    }
};

}  // namespace

TEST_F(TextureTest, AMissingOrUndecodablePictureIsAPlaceholderReportedOnce) {
    struct Case {
        const char* file;
        const char* why;
    };
    // One file is absent and the other exists but is no picture: both end in the same placeholder,
    // told apart only by the reason in the log.
    for (Case c : {Case{"no such picture.png", "not found"}, Case{"not_a_picture.png", "cannot decode"}}) {
        SCOPED_TRACE(c.file);
        logLines.clear();
        EventRecorder events;
        Sprite* s = nullptr;
        // Three requests against one log line and one event below: the second and third must not
        // report again.
        for (int i = 0; i < 3; ++i) s = Sprite::create(c.file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->getContentSize(), Size(64, 64));
        EXPECT_TRUE(s->getTexture()->isPlaceholder());
        const auto& px = s->getTexture()->pixels();
        // The first texel is opaque magenta in RGBA order.
        EXPECT_EQ((std::vector<uint8_t>(px.begin(), px.begin() + 4)), (std::vector<uint8_t>{255, 0, 255, 255}));
        EXPECT_EQ(s->getTextureFile(), c.file);  // the dump still names what was asked for
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_NE(logLines[0].find(c.file), std::string::npos);
        EXPECT_NE(logLines[0].find(c.why), std::string::npos);
        auto missing = events.of("missing_asset");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0]["file"], c.file);
    }
    // Not reset between the two cases, so the count covers both: a file that was found but could
    // not be decoded counts as missing too.
    EXPECT_EQ(FileLookup::instance().missingCount(), 2);
}

TEST_F(TextureTest, FileNamesAreTakenAsGivenBlanksIncluded) {
    auto* s = Sprite::create("two words.png");
    EXPECT_FALSE(s->getTexture()->isPlaceholder());
    // A placeholder would measure 64 x 64, so this size also shows that the file itself was
    // decoded.
    EXPECT_EQ(s->getContentSize(), Size(12, 8));
}

TEST_F(TextureTest, APreloadOnAWorkerLetsAScreenBeBuiltWithoutReadingTheDisk) {
    fs::path dir = copyToTempFolder({"box_40x30.png", "box_16x24.png"});
    EventRecorder events;
    int done = 0;
    // One of the three files does not exist; the callback must still come, and once for the whole
    // list.
    TextureCache::instance().preloadAsync({"box_40x30.png", "box_16x24.png", "gone.png"}, [&] { ++done; });
    // The hand-over happens on this thread, frame by frame.
    for (int i = 0; i < 5000 && done == 0; ++i) {
        // With a sleep of 1 ms between tries the loop waits at least five seconds before it gives
        // up, and the assertion after it then fails instead of the test hanging.
        TextureCache::instance().pump();
        if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(done, 1);
    EXPECT_FALSE(TextureCache::instance().preloading());
    EXPECT_EQ(events.count("missing_asset"), 0u) << "a missing picture is reported when it is first asked for";
    // From here a read from disk would find nothing, so the right sizes below can only come from
    // the preloaded pixels.
    fs::remove_all(dir);

    auto* big = Sprite::create("box_40x30.png");
    auto* small = Sprite::create("box_16x24.png");
    EXPECT_EQ(big->getContentSize(), Size(40, 30));
    EXPECT_EQ(small->getContentSize(), Size(16, 24));
    EXPECT_FALSE(big->getTexture()->isPlaceholder());
    EXPECT_EQ(events.count("missing_asset"), 0u);
    // The file that was never there is reported once, as without the preload.
    EXPECT_TRUE(Sprite::create("gone.png")->getTexture()->isPlaceholder());
    EXPECT_TRUE(Sprite::create("gone.png")->getTexture()->isPlaceholder());
    auto missing = events.of("missing_asset");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]["file"], "gone.png");
}

// A picture with words has a copy in the language's folder: the sprite shows the copy under the
// picture's own name, read directly or through a preload; a broken copy is reported once and the
// English picture shows; a language without a copy shows the English one.
TEST_F(TextureTest, APicturesLanguageCopyIsShownUnderItsOwnName) {
    fs::path dir = copyToTempFolder({"box_40x30.png"});
    fs::create_directories(dir / "es");
    fs::create_directories(dir / "fr");
    // The Spanish copy has another size than the English 40 x 30 picture, so the content size
    // tells which one is shown. The French copy cannot be decoded.
    fs::copy_file(fs::path(FIXTURE_DIR "/media") / "box_16x24.png", dir / "es" / "box_40x30.png");
    fs::copy_file(fs::path(FIXTURE_DIR "/media") / "not_a_picture.png", dir / "fr" / "box_40x30.png");
    auto& cache = TextureCache::instance();
    struct Case {
        const char* folder;
        bool preloaded;
        Size shown;
        const char* readFrom;
        size_t logLines;
    };
    for (Case c : {Case{"es", false, Size(16, 24), "es", 0}, Case{"es", true, Size(16, 24), "es", 0},
                   Case{"fr", false, Size(40, 30), "", 1}, Case{"fr", true, Size(40, 30), "", 1},
                   Case{"de", false, Size(40, 30), "", 0}, Case{"", false, Size(40, 30), "", 0}}) {
        SCOPED_TRACE(std::string(c.folder) + (c.preloaded ? " preloaded" : ""));
        // A texture cached under the same name would hide the change of language, and without
        // resetOnce the second French case would find its warning already used up and log nothing.
        cache.clear();
        logLines.clear();
        log::resetOnce();
        FileLookup::instance().resetMissing();
        FileLookup::instance().setLanguageFolder(c.folder);
        if (c.preloaded) {
            cache.preload("box_40x30.png");
            cache.waitForPreload();
        }
        Sprite* s = Sprite::create("box_40x30.png");
        EXPECT_EQ(s->getContentSize(), c.shown);
        EXPECT_EQ(s->getTextureFile(), "box_40x30.png");
        // Empty for French although that folder has a file of this name: the texture names the
        // folder its pixels came from, not the one tried first.
        EXPECT_EQ(s->getTexture()->languageFolder(), c.readFrom);
        EXPECT_FALSE(s->getTexture()->isPlaceholder());
        ASSERT_EQ(logLines.size(), c.logLines);
        if (c.logLines) {
            EXPECT_NE(logLines[0].find("fr/box_40x30.png"), std::string::npos) << logLines[0];
        }
    }
    // The lookup is shared, so a folder left set would be tried by later tests as well.
    FileLookup::instance().setLanguageFolder("");
}

TEST_F(TextureTest, APictureAskedForWhileItsPreloadIsPendingIsDecodedOnce) {
    auto& cache = TextureCache::instance();
    // However far the worker has got, the sprite takes the preload's result and a later
    // hand-over brings no second copy.
    for (int round = 0; round < 20; ++round) {
        cache.clear();
        cache.preload("box_40x30.png");
        Texture* t = Sprite::create("box_40x30.png")->getTexture();
        // The worker keys the job by "texture:" and the file name; once the sprite has its
        // texture, nothing may be left there to hand over.
        EXPECT_FALSE(DecodeWorker::instance().has("texture:box_40x30.png"));
        cache.waitForPreload();
        // The same pointer, not just an equal picture: a late hand-over must not replace the
        // texture the sprite already uses.
        EXPECT_EQ(cache.getIfLoaded("box_40x30.png"), t);
        EXPECT_EQ(cache.count(), 1u);
    }
}

TEST_F(TextureTest, PurgingDropsOnlyTexturesNothingElseHolds) {
    auto& cache = TextureCache::instance();
    std::vector<uint64_t> removed, destroyed;
    cache.onTextureRemoved = [&](const Texture* t) { removed.push_back(t->id()); };
    Texture::setDestroyedHook([&](uint64_t id) { destroyed.push_back(id); });

    auto* kept = Sprite::create("box_40x30.png");
    scene->addChild(kept);
    // The id is kept as a number because the texture itself is gone by the time it is compared.
    uint64_t droppedId = Sprite::create("box_16x24.png")->getTexture()->id();
    EXPECT_EQ(cache.count(), 2u);
    EXPECT_EQ(cache.memoryUsage(), 2u * 4);  // both are of one colour, kept as one texel each

    frames(1);  // the unplaced sprite goes with the frame's pool
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.count(), 1u);
    EXPECT_TRUE(cache.contains("box_40x30.png"));
    EXPECT_EQ(cache.memoryUsage(), 4u);
    // Both hooks must name the dropped texture, once each: it left the cache and, with no other
    // holder, was destroyed.
    EXPECT_EQ(removed, std::vector<uint64_t>{droppedId});
    EXPECT_EQ(destroyed, std::vector<uint64_t>{droppedId});
    EXPECT_EQ(kept->getContentSize(), Size(40, 30));

    // The hooks refer to vectors local to this test, so they must be unset before those go out of
    // scope.
    cache.onTextureRemoved = nullptr;
    Texture::setDestroyedHook({});
}

TEST_F(TextureTest, ASceneSwitchReleasesWhatOnlyTheOldSceneUsedButKeepsWhatWasPreloaded) {
    auto& cache = TextureCache::instance();
    scene->addChild(Sprite::create("box_40x30.png"));
    cache.preloadAsync({"two words.png"});  // for a scene further on
    cache.waitForPreload();
    auto* next = Scene::create();
    next->addChild(Sprite::create("box_16x24.png"));
    // At 60 frames a second the fade takes 30 frames: the first check falls at frame 10, inside
    // it, and the second at frame 40, after it.
    director()->replaceScene(TransitionFade::create(0.5f, next));

    frames(10);  // the old scene is still on screen under the fade
    EXPECT_TRUE(cache.contains("box_40x30.png"));
    frames(30);
    ASSERT_EQ(director()->getRunningScene(), next);
    EXPECT_FALSE(cache.contains("box_40x30.png"));
    EXPECT_TRUE(cache.contains("box_16x24.png"));
    EXPECT_TRUE(cache.contains("two words.png")) << "a preloaded picture outlives the switch it arrived before";

    // The preloaded picture was spared at the first switch only; still unused at this one, it goes
    // with the rest.
    director()->replaceScene(Scene::create());
    frames(1);
    EXPECT_EQ(cache.count(), 0u) << "nothing is used any more, the preloaded picture included";
}

TEST(DecodeImage, AHeaderClaimingAHugePictureOrChunkIsRefusedBeforeDecoding) {
    // A few header bytes could otherwise make the decoder ask for gigabytes.
    auto be32 = [](uint32_t v) { return std::vector<uint8_t>{uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; };
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> b;
        for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    // The signature, a 13-byte IHDR with the given size at 8 bits RGBA, then an IDAT header that
    // claims dataLength bytes but brings none. The checksums are plain zeros.
    auto png = [&](uint32_t w, uint32_t h, uint32_t dataLength = 0) {
        return join({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'}, be32(w), be32(h),
                     {8, 6, 0, 0, 0, 0, 0, 0, 0}, be32(dataLength), {'I', 'D', 'A', 'T', 0, 0, 0, 0}});
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* why;
    };
    const char* tooBig = "more than a picture can have";
    // The first two are long on one side but hold only 2 and 1.7 million pixels; the third has 100
    // million, or 400 MB as RGBA. The last two have a modest size and fail on the chunk length
    // instead, one of them with the file ending right after the chunk's type.
    for (const Case& c : {Case{"20000 x 100", png(20000, 100), tooBig}, Case{"100 x 17000", png(100, 17000), tooBig},
                          Case{"10000 x 10000", png(10000, 10000), tooBig},
                          Case{"a data chunk of 2 GB", png(64, 32, 0x7fffff00), "runs past the end of the file"},
                          Case{"a last chunk cut short after its type",
                               join({png(64, 32), be32(0x7fffff00), {'I', 'D', 'A', 'T'}}), "runs past the end of the file"}}) {
        SCOPED_TRACE(c.what);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        EXPECT_FALSE(decodeImage(c.bytes, w, h, rgba, why));
        EXPECT_THAT(why, ::testing::HasSubstr(c.why));
        EXPECT_TRUE(rgba.empty());
    }
}
