#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "particles/ParticleDefinition.h"

namespace vellum {

// Reads particle-designer files through FileLookup, once per name. A file that is missing, not
// a property list, or holds no particle keys is reported once (FileLookup::reportMissing) and
// gives null; a bad value of one key is logged and that key keeps its default. The texture is
// the named picture when it can be found (beside the file or on the search path), else the
// embedded one, else the named picture's placeholder.
class ParticleLoader {
public:
    static ParticleLoader& instance();

    std::shared_ptr<const ParticleDefinition> load(const std::string& file);
    // Reads and parses a definition on the decode worker (main thread: its texture once it is
    // done); load() takes the result. Anything wrong is left to load(), which reports it.
    void preload(const std::string& file);
    // From text, not cached; `name` is used in log lines and to find a named texture.
    static std::shared_ptr<const ParticleDefinition> parse(const std::string& xml, const std::string& name,
                                                           std::string& why);
    void clear() { cache_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const ParticleDefinition>> cache_;
};

}  // namespace vellum
