// Asset files far beyond what their kind can be are refused before any of them is read: a 2 GB
// skeleton or picture (sparse, so it takes no disk) gives one line, not an allocation of 2 GB.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "media/AssetFile.h"
#include "media/FileLookup.h"

using namespace vellum;
namespace fs = std::filesystem;

TEST(AssetFile, AFileTooLargeForItsKindIsRefusedBeforeReading) {
    fs::path dir = fs::temp_directory_path() / ("plumwick-asset-file-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* name;
        uintmax_t size;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {"huge.json", uintmax_t{2} << 30, "2048 MB, more than a skeleton may be (32 MB)"},
        {"huge.png", uintmax_t{2} << 30, "2048 MB, more than a picture may be (64 MB)"},
        {"big.ATLAS", (uintmax_t{4} << 20) + 1, "5 MB, more than an atlas may be (4 MB)"},
        {"huge.bin", uintmax_t{1} << 40, "1048576 MB, more than an asset may be (64 MB)"},
        {"small.json", 1000, ""},
    };
    FileLookup::instance().setSearchPaths({dir.string()});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(dir / c.name).close();
        fs::resize_file(dir / c.name, c.size);
        std::string why;
        auto bytes = readAssetFile((dir / c.name).string(), why);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(bytes.has_value(), !*c.why);
        if (bytes) {
            EXPECT_EQ(bytes->size(), c.size);
        }
        EXPECT_EQ(FileLookup::instance().readBytes(c.name).has_value(), !*c.why);
        EXPECT_EQ(FileLookup::instance().missingNames().count(c.name), *c.why ? 1u : 0u);
    }
    std::string why;
    EXPECT_FALSE(readAssetFile(dir.string(), why));
    EXPECT_EQ(why, "a folder, not a file");
    FileLookup::instance().resetMissing();
    FileLookup::instance().setSearchPaths({});
    fs::remove_all(dir);
}
