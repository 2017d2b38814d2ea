// Particle-designer property lists, through the loader's in-memory entry point. The texture a
// definition names is looked for on an empty search path; an embedded one is decoded.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "media/Texture.h"
#include "particles/ParticleLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    std::string xml(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto def = vellum::ParticleLoader::parse(xml, "fuzz.plist", why);
    if (!def) {
        fuzzinput::require(!why.empty());
    } else {
        fuzzinput::require(def->maxParticles >= 0 && def->maxParticles <= vellum::ParticleDefinition::kMaxParticles);
    }
    vellum::TextureCache::instance().clear();  // placeholders for named pictures, one per name
    return 0;
}
