// The settings file, which the store only reads from disk: the bytes are written to a private
// temporary folder, read through the store's getters, a value is set and flushed, and the file
// the store wrote must read back with it.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzInput.h"
#include "media/SettingsStore.h"

namespace fs = std::filesystem;

namespace {

// One folder for the life of the process (set TMPDIR to a memory file system to fuzz faster).
const fs::path& folder() {
    static const fs::path* path = [] {
        std::string pattern = (fs::temp_directory_path() / "plumwick-settings-fuzz-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        fuzzinput::require(made != nullptr);
        auto* p = new fs::path(made);  // never destroyed: the exit hook below still uses it
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(folder(), ec);
        });
        return p;
    }();
    return *path;
}

void emptyFolder() {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    emptyFolder();
    std::string file = (folder() / "settings.xml").string();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    vellum::SettingsStore store(file);
    for (const char* key : {"level", "music", "volume", "name"}) {
        (void)store.has(key);
        (void)store.getInt(key);
        (void)store.getFloat(key);
        (void)store.getBool(key);
        (void)store.getString(key);
    }
    store.setInt("fuzz-check", 42);
    store.setString("fuzz-text", "a <b> & \"c\"");
    fuzzinput::require(store.flush());

    vellum::SettingsStore reread(file);
    fuzzinput::require(reread.getInt("fuzz-check") == 42);
    fuzzinput::require(reread.getString("fuzz-text") == "a <b> & \"c\"");
    return 0;
}
