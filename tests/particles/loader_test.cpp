/*
 * Checks how definition files become ParticleDefinition objects and what happens to files that
 * cannot. ParticleLoader::load finds a file by name and keeps the result, while parse works on
 * text directly and gives its reason in `why`. Warnings gather in the fixture's `lines` and
 * missing files in an EventRecorder, so the tests can count reports as well as read values. The
 * fixture clears the definition cache around each test, because a definition already kept would
 * not be read, or complained about, again.
 */
#include <filesystem>

#include "ParticlesFixture.h"
#include "base/Events.h"

using namespace vellum;

namespace {

using ParticleLoading = ParticlesFixture;

TEST_F(ParticleLoading, ReadsTheDesignerKeysAndTheEmbeddedPicture) {
    EventRecorder recorder;
    auto def = ParticleLoader::instance().load("spark.plist");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->emitter, ParticleDefinition::Emitter::Gravity);
    EXPECT_EQ(def->maxParticles, 40);
    EXPECT_FLOAT_EQ(def->life, 0.8f);
    EXPECT_FLOAT_EQ(def->lifeVar, 0.2f);
    EXPECT_FLOAT_EQ(def->duration, 0.5f);
    EXPECT_FLOAT_EQ(def->angleVar, 30);
    EXPECT_EQ(def->gravity, Vec2(0, -200));
    EXPECT_EQ(def->sourceVar, Vec2(10, 4));
    EXPECT_EQ(def->startColor, (Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(def->startColorVar.r, 0.1f);
    EXPECT_EQ(def->endColor, (Color4F{1, 1, 0, 0}));
    EXPECT_FLOAT_EQ(def->endSize, ParticleDefinition::kSameAsStart);
    EXPECT_FLOAT_EQ(def->emissionRate(), 50);  // 40 particles over a 0.8 s life
    EXPECT_EQ(def->blendMode(), BlendMode::Additive);
    EXPECT_FLOAT_EQ(def->endRotation, 0);       // absent: the default
    EXPECT_FLOAT_EQ(def->radialAccelVar, 0);    // "fast" is no number: the default, and a warning
    // The unreadable number is the one complaint allowed: falling back from the named picture to
    // the embedded one must add no line here.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("radialAccelVariance"), std::string::npos);

    // The named picture is not shipped, so the embedded one (a gzip'd 2 x 2 orange PNG) is used.
    ASSERT_TRUE(def->texture);
    EXPECT_FALSE(def->texture->isPlaceholder());
    EXPECT_EQ(def->texture->width(), 2);
    EXPECT_EQ(std::vector<uint8_t>(def->texture->pixels().begin(), def->texture->pixels().begin() + 4),
              (std::vector<uint8_t>{255, 128, 0, 255}));
    EXPECT_EQ(recorder.count("missing_asset"), 0u);
    // Compares the objects, not their values: a second load has to return the very definition the
    // first one made.
    EXPECT_EQ(ParticleLoader::instance().load("spark.plist"), def);  // read once per name
}

TEST_F(ParticleLoading, RadialDefinitionFindsItsPictureBesideIt) {
    // The fixture also puts the particles folder on the path, where dot.png would be found by its
    // bare name. With the root alone, the loader has to look in the folder of the definition
    // itself, as the texture's name below shows.
    FileLookup::instance().setSearchPaths({FIXTURE_DIR});
    auto def = ParticleLoader::instance().load("particles/orbit.plist");
    ASSERT_TRUE(def);
    EXPECT_EQ(def->emitter, ParticleDefinition::Emitter::Radial);
    EXPECT_FLOAT_EQ(def->startRadius, 80);
    EXPECT_FLOAT_EQ(def->endRadius, 20);
    EXPECT_FLOAT_EQ(def->spin, 90);
    EXPECT_EQ(def->blendMode(), BlendMode::Premultiplied);
    ASSERT_TRUE(def->texture);
    EXPECT_EQ(def->texture->name(), "particles/dot.png");
    EXPECT_FALSE(def->texture->isPlaceholder());
    EXPECT_TRUE(lines.empty());
}

TEST_F(ParticleLoading, MissingKeysTakeDefaults) {
    std::string why;
    auto def = ParticleLoader::parse(
        "<plist><dict><key>maxParticles</key><integer>7</integer><key>textureFileName</key>"
        "<string>gone.png</string></dict></plist>",
        "sparse.plist", why);
    ASSERT_TRUE(def) << why;
    ParticleDefinition defaults;
    EXPECT_EQ(def->maxParticles, 7);
    EXPECT_EQ(def->life, defaults.life);
    // The default duration of -1 sets no end to the emission.
    EXPECT_EQ(def->duration, -1);
    EXPECT_EQ(def->blendMode(), BlendMode::Alpha);
    ASSERT_TRUE(def->texture);
    // Unlike spark.plist, this text has no embedded picture to fall back on.
    EXPECT_TRUE(def->texture->isPlaceholder());  // a named picture that is nowhere: the placeholder
}

TEST_F(ParticleLoading, TooManyParticlesAreClampedAndTheWarningSaysSo) {
    std::string why;
    auto def = ParticleLoader::parse("<plist><dict><key>maxParticles</key><integer>99999</integer></dict></plist>",
                                     "crowd.plist", why);
    ASSERT_TRUE(def) << why;
    // At four vertices a particle, 16383 particles need 65532, which the 16-bit indices given to
    // drawTriangles can still address.
    EXPECT_EQ(def->maxParticles, 16383);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("maxParticles 99999 is more than 16383; using 16383"), std::string::npos) << lines[0];
}

// Cut anywhere before its end, or replaced by junk, a definition file is an error: one report,
// and a system that emits nothing.
TEST_F(ParticleLoading, TruncatedAndGarbageFilesGiveAnErrorAndASilentSystem) {
    // mkdtemp writes the name it picks over the X's, so this must be an array of our own and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/vellum-particles-XXXXXX";
    std::filesystem::path folder = mkdtemp(tmpl);
    FileLookup::instance().setSearchPaths({folder.string()});
    const std::string good = fixture("spark.plist");
    const std::string end = "</plist>";
    // The cuts are worked out from the good file, so they follow it if it changes: 80 characters
    // past the picture's key lies inside its data, and rfind drops just the closing tag. The junk
    // is given its length of 12 because it contains zero bytes, at which a plain C string would
    // end. The last two are well-formed XML and are refused for what they hold.
    const std::pair<const char*, std::string> cases[] = {
        {"cut in the header", good.substr(0, 20)},
        {"cut in the keys", good.substr(0, good.size() / 3)},
        {"cut in the embedded picture", good.substr(0, good.find("textureImageData") + 80)},
        {"cut before the last tag", good.substr(0, good.rfind(end))},
        {"binary junk", std::string("\x89PNG\r\n\x1a\n\x00\x00\xff\xfe", 12)},
        {"words", "these are not the particles you are looking for"},
        {"empty", ""},
        {"another XML document", "<?xml version=\"1.0\"?><svg><rect/></svg>"},
        {"a dictionary of other things", "<plist><dict><key>colour</key><string>red</string></dict></plist>"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        std::string file = std::string(name) + ".plist";
        std::ofstream(folder / file, std::ios::binary) << contents;
        lines.clear();
        EventRecorder recorder;
        auto* ps = ParticleSystem::create(file);
        ASSERT_NE(ps, nullptr);
        scene->addChild(ps);
        // This repeat must stay silent, so the single line and single event expected below cover
        // both calls.
        ParticleSystem::create(file);  // a second one is not reported again
        seconds(0.5);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        // Half a second has passed by now, so a system that was merely slow to start would have
        // shown itself.
        EXPECT_FALSE(ps->isActive());
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(recorder.count("missing_asset"), 1u);
    }
    EventRecorder recorder;
    // A file that does not exist at all also gives a system, not null, and one report.
    EXPECT_NE(ParticleSystem::create("nowhere.plist"), nullptr);
    EXPECT_EQ(recorder.count("missing_asset"), 1u);

    // Every prefix of a good file fails cleanly; none reads as a definition.
    for (size_t n = 0; n < good.rfind(end); ++n) {
        // Going through parse avoids writing a file for each length, and a fresh `why` keeps one
        // prefix's reason out of the next.
        std::string why;
        EXPECT_FALSE(ParticleLoader::parse(good.substr(0, n), "prefix", why)) << n;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
