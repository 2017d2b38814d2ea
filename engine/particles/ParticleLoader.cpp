#include "particles/ParticleLoader.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Log.h"
#include "media/AssetFile.h"
#include "media/DecodeWorker.h"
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

namespace {
// The keys of a definition, without its texture: touches no cache, so the worker can do it.
std::shared_ptr<ParticleDefinition> readKeys(const std::string& xml, std::string& why,
                                             std::vector<std::string>& problems) {
    auto plist = PropertyList::parse(xml, why);
    if (!plist) return nullptr;
    auto def = std::make_shared<ParticleDefinition>();
    if (!def->read(*plist, problems)) {
        why = "no particle keys in the property list";
        return nullptr;
    }
    return def;
}

void logProblems(const std::vector<std::string>& problems, const std::string& name) {
    for (const auto& problem : problems)
        if (log::once("particles-key:" + name + ":" + problem))
            log::warn("particles \"%s\": %s", name.c_str(), problem.c_str());
}

std::string workKey(const std::string& file) { return "particles:" + file; }
}  // namespace

std::shared_ptr<const ParticleDefinition> ParticleLoader::parse(const std::string& xml, const std::string& name,
                                                                std::string& why) {
    std::vector<std::string> problems;
    auto def = readKeys(xml, why, problems);
    if (!def) return nullptr;
    logProblems(problems, name);
    def->texture = resolveTexture(*def, name);
    return def;
}

void ParticleLoader::preload(const std::string& file) {
    auto& worker = DecodeWorker::instance();
    if (cache_.count(file) || worker.has(workKey(file))) return;
    std::optional<std::string> path = FileLookup::instance().fullPath(file);
    if (!path) return;  // the build reports it
    worker.post(workKey(file), [this, file, path = *path]() -> DecodeWorker::HandOver {
        std::string why;
        auto bytes = readAssetFile(path, why);  // its size checked as at the build
        if (!bytes) return {};                  // the build reads it again and reports it
        std::string xml(bytes->begin(), bytes->end());
        auto problems = std::make_shared<std::vector<std::string>>();
        std::shared_ptr<ParticleDefinition> def = readKeys(xml, why, *problems);
        if (!def) return {};  // the build reads it again and reports it
        return [this, file, def, problems] {
            if (cache_.count(file)) return;
            // Only with its picture read ahead too: one missing or undecodable is reported when the
            // build asks for it, as without a read-ahead.
            if (!def->textureFile.empty()) {
                auto picture = findBeside(def->textureFile, file);
                if (!picture || !TextureCache::instance().getPreloaded(*picture)) return;
            }
            logProblems(*problems, file);
            def->texture = resolveTexture(*def, file);
            cache_.emplace(file, def);
        };
    });
}

std::shared_ptr<const ParticleDefinition> ParticleLoader::load(const std::string& file) {
    DecodeWorker::instance().finish(workKey(file));  // read ahead: taken, never parsed again
    auto it = cache_.find(file);
    if (it != cache_.end()) return it->second;
    std::shared_ptr<const ParticleDefinition> def;
    auto& lookup = FileLookup::instance();
    if (auto text = lookup.readText(file)) {  // a missing file is reported by readText
        std::string why;
        def = parse(*text, file, why);
        if (!def) lookup.reportMissing(file, "not a particle definition: " + why);
    }
    cache_.emplace(file, def);
    return def;
}

}  // namespace vellum
