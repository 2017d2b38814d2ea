#include "particles/ParticleLoader.h"

#include <filesystem>

#include "base/Log.h"
#include "media/DryBuild.h"
#include "media/FileLookup.h"
#include "particles/EmbeddedTexture.h"
#include "particles/PropertyList.h"

namespace vellum {

namespace {

// The named picture as the lookup knows it: as written, or beside the definition file.
std::optional<std::string> findBeside(const std::string& picture, const std::string& definition) {
    auto& lookup = FileLookup::instance();
    if (lookup.exists(picture)) return picture;
    std::string folder = std::filesystem::path(definition).parent_path().string();
    if (folder.empty()) return std::nullopt;
    std::string beside = (std::filesystem::path(folder) / picture).string();
    if (lookup.exists(beside)) return beside;
    return std::nullopt;
}

RefPtr<Texture> resolveTexture(const ParticleDefinition& def, const std::string& name) {
    if (!def.textureFile.empty()) {
        if (auto found = findBeside(def.textureFile, name)) {
            TextureCache::instance().keepWhole(*found);  // particles are drawn whole
            return TextureCache::instance().addImage(*found);
        }
    }
    if (!def.textureData.empty()) {
        std::string why;
        if (Texture* t = textureFromEmbeddedData(def.textureData, name + " (embedded picture)", why)) return t;
        if (log::once("particles-embedded:" + name)) log::warn("particles \"%s\": %s", name.c_str(), why.c_str());
    }
    if (!def.textureFile.empty()) return TextureCache::instance().addImage(def.textureFile);  // the placeholder, reported
    if (log::once("particles-untextured:" + name))
        log::warn("particles \"%s\": no picture named or embedded; drawing plain squares", name.c_str());
    return nullptr;
}

}  // namespace

ParticleLoader& ParticleLoader::instance() {
    static ParticleLoader* loader = new ParticleLoader();
    return *loader;
}

std::shared_ptr<const ParticleDefinition> ParticleLoader::parse(const std::string& xml, const std::string& name,
                                                                std::string& why) {
    auto plist = PropertyList::parse(xml, why);
    if (!plist) return nullptr;
    auto def = std::make_shared<ParticleDefinition>();
    std::vector<std::string> problems;
    if (!def->read(*plist, problems)) {
        why = "no particle keys in the property list";
        return nullptr;
    }
    for (const auto& problem : problems)
        if (log::once("particles-key:" + name + ":" + problem))
            log::warn("particles \"%s\": %s", name.c_str(), problem.c_str());
    def->texture = resolveTexture(*def, name);
    return def;
}

std::shared_ptr<const ParticleDefinition> ParticleLoader::load(const std::string& file) {
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    std::shared_ptr<const ParticleDefinition> def;
    auto& lookup = FileLookup::instance();
    if (auto text = lookup.readText(file)) {  // a missing file is reported by readText
        std::string why;
        def = parse(*text, file, why);
        if (!def) lookup.reportMissing(file, "not a particle definition: " + why);
    }
    // A dry build's definition holds stand-in pictures; the real build reads it again.
    if (!DryBuild::active()) cache_.emplace(file, def);
    return def;
}

}  // namespace vellum
