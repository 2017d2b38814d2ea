#include "media/Font.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "base/Log.h"
#include "media/FileLookup.h"

namespace vellum {

namespace {

// Names the game asks for, mapped to fonts of Debian's fonts-comfortaa and fonts-dejavu-core.
struct InstalledFont {
    const char* name;
    const char* regular;
    const char* bold;
};
constexpr const char* kComfortaa = "/usr/share/fonts/truetype/comfortaa/";
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";
constexpr InstalledFont kInstalledFonts[] = {
    {"Arial Rounded MT Bold", "Comfortaa-Bold.ttf", "Comfortaa-Bold.ttf"},
    {"Nunito-Regular", "Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf"},
    {"DejaVu Sans", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};
constexpr const char* kDefaultFont = "DejaVu Sans";

std::string installedPath(const char* file) {
    return std::string(std::strncmp(file, "Comfortaa", 9) == 0 ? kComfortaa : kDejaVu) + file;
}

bool isFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::vector<std::string> splitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) return lines;
        start = nl + 1;
    }
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary* library = new FontLibrary();  // fonts stay open for the process
    return *library;
}

FontLibrary::Face FontLibrary::resolve(const std::string& name, bool bold) {
    // A font shipped with the assets wins over the installed stand-in.
    for (const char* suffix : {"", ".ttf", ".otf"}) {
        std::string candidate = name + suffix;
        bool fontFile = candidate.ends_with(".ttf") || candidate.ends_with(".otf");
        if (auto path = fontFile ? FileLookup::instance().fullPath(candidate) : std::nullopt)
            return {*path, bold};
    }
    auto find = [](const std::string& n) -> const InstalledFont* {
        for (const auto& f : kInstalledFonts)
            if (n == f.name) return &f;
        return nullptr;
    };
    const InstalledFont* font = find(name);
    if (!font || !isFile(installedPath(font->regular))) {
        if (log::once("font " + name))
            log::warn("font \"%s\" is not installed; labels in it use %s", name.c_str(), kDefaultFont);
        font = find(kDefaultFont);
    }
    std::string regular = installedPath(font->regular), boldFile = installedPath(font->bold);
    if (bold && isFile(boldFile)) return {boldFile, false};
    if (!isFile(regular)) return {};
    return {regular, bold};
}

}  // namespace vellum
