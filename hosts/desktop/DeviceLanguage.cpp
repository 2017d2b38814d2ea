#include <cstdlib>
#include <string>

#include "desktop/Desktop.h"

namespace desktop {

// As the C library's message catalogues pick one: LANGUAGE (its first entry), then LC_ALL,
// LC_MESSAGES and LANG. "C" and "POSIX" name no language.
std::optional<std::string> deviceLanguage() {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string tag(value);
        tag = tag.substr(0, tag.find(':'));
        if (tag.empty()) continue;
        if (tag == "C" || tag == "POSIX" || tag.starts_with("C.")) return std::nullopt;
        return tag;
    }
    return std::nullopt;
}

}  // namespace desktop
