/*
 * Parses each particle definition of the pack with the game's own loader and checks its timing,
 * counts, blending and texture against a table of file names. The shared file lookup points at the
 * pack while the rows run and gets its earlier search paths back after them.
 */
#include <gtest/gtest.h>

#include "Pack.h"
#include "media/FileLookup.h"
#include "particles/ParticleLoader.h"

namespace {

// Each definition as the game uses it: the endless ones run for the whole scene, the bursts end.
TEST(AssetParticles, EveryDefinitionLoadsThroughVellumWithItsTexture) {
    struct Row {
        const char* file;
        bool endless;
    };
    const Row rows[] = {{"SkyParticle.plist", true},          {"ToolCompleteParticle.plist", false},
                        {"Tool_Completion_Particle.plist", false}, {"PhaseCompleteParticle.plist", false},
                        {"Coffy_Particle_kvrt.plist", true},  {"eating_particale.plist", false},
                        {"music2.plist", true},               {"sleeping.plist", true},
                        {"heartsCover.plist", true}};
    // Ties the table to the inventory: a new .plist there fails here until it has a row.
    EXPECT_EQ(pack::inventoryWith(".plist").size(), std::size(rows));
    auto& lookup = vellum::FileLookup::instance();
    auto saved = lookup.searchPaths();
    lookup.setSearchPaths({ASSET_PACK_DIR});
    for (const auto& r : rows) {
        std::string why;
        auto def = vellum::ParticleLoader::parse(pack::text(pack::path(r.file)), r.file, why);
        ASSERT_TRUE(def) << r.file << ": " << why;
        // A negative duration means endless; zero or more counts as a burst, so -1 fits only a row
        // marked true.
        EXPECT_EQ(def->duration < 0, r.endless) << r.file;
        EXPECT_GT(def->maxParticles, 0) << r.file;
        EXPECT_GT(def->life, 0) << r.file;
        EXPECT_EQ(def->blendSource, 770) << r.file;
        EXPECT_TRUE(def->blendDestination == 1 || def->blendDestination == 771) << r.file;
        ASSERT_TRUE(def->texture) << r.file;
        // A texture object can be a mere placeholder, so a non-null pointer alone does not prove
        // the picture was found.
        EXPECT_FALSE(def->texture->isPlaceholder()) << r.file << " names " << def->textureFile;
        EXPECT_TRUE(std::filesystem::is_regular_file(pack::path(def->textureFile))) << def->textureFile;
    }
    lookup.setSearchPaths(saved);
}

}  // namespace
