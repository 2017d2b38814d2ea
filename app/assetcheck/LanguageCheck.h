#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// --check-assets, the other languages: which voice files of a folder of art have no copy of their
// own in a language's folder (DIR/es/...) that the game can play, so the English file plays; and
// whether each picture with the language's own words there has its English picture's size (the
// game places it as it places the English one).
namespace assetcheck {

struct Fallback {
    std::string file;  // the voice file, as the game asks for it
    std::string why;   // "missing", or why its copy does not play
};

struct LanguageReport {
    std::string language;  // its code, the folder's name
    int voiceFiles = 0;
    bool folder = false;  // DIR/CODE is there
    std::vector<Fallback> fallbacks;
    int pictures = 0;                // pictures of its own in DIR/CODE
    std::vector<Fallback> misfits;   // of those, the ones not the size of the English picture
};

// One report per language after English, in the order of the language table.
std::vector<LanguageReport> checkLanguages(const std::string& dir);

// "language es: 66 voice files, none falls back to English", and a line per fallback;
// "language es: 34 pictures of its own, each the size of the English one", or the misfits.
void printLanguages(const std::vector<LanguageReport>& reports, std::ostream& out);

}  // namespace assetcheck
