#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"

struct FT_LibraryRec_;

namespace vellum {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// System fonts as the game names them, measured and drawn from the font files of the asset pack
// (fonts/, read through FileLookup like any asset): each line shaped with HarfBuzz and its glyphs
// drawn with FreeType; in the browser by its canvas, web/FontCanvas.cpp. A name is looked for as a
// font file among the assets first (the name itself, or with ".ttf" / ".otf"), then in the table
// of the pack's fonts; an unknown name falls back to DejaVu Sans with one log line, and so does a
// font whose file is missing or unreadable. A text with letters the font does not have (Devanagari
// in a Latin face) is measured and drawn in a pack font that has them all.
// The lines of a label's text ('\n' separates them).
std::vector<std::string> splitTextLines(const std::string& text);

class FontLibrary {
public:
    static FontLibrary& instance();

    struct Face {
        std::string file;          // asset name; empty when no font file is there at all
        bool emboldened = false;   // bold asked for, but the family has no bold file
    };
    Face resolve(const std::string& name, bool bold);
    // The pack fonts a text goes to whose letters the asked font lacks, in order.
    static std::vector<std::string> fallbacks();

    // The font file a text is drawn in, and whether that font has every letter of it.
    struct TextFace {
        std::string file;
        bool allLetters = false;
    };
    TextFace faceFor(const std::string& text, const std::string& name, float size, bool bold);

    // Widest line by all lines ('\n' separates them), in points. Zero when no font can be opened.
    Size measure(const std::string& text, const std::string& name, float size, bool bold);
    // The text in white with its coverage in alpha, each line aligned within the widest; the
    // texture is exactly measure() in pixels. Null for empty text or when no font can be opened.
    Texture* render(const std::string& text, const std::string& name, float size, bool bold,
                    TextHAlignment align);

private:
    FontLibrary() = default;
    struct OpenFont;  // a font file opened at one point size, with its glyphs drawn so far
    OpenFont* open(const std::string& name, float size, bool bold);
    OpenFont* load(const std::string& file, int pointSize, bool emboldened, std::string& why);
    // The font of that name, or the first fallback that has every letter of `text`.
    struct Choice {
        std::string name;
        bool bold = false;
        bool allLetters = false;
    };
    Choice choose(const std::string& text, const std::string& name, float size, bool bold);
    OpenFont* openFor(const std::string& text, const std::string& name, float size, bool bold);

    FT_LibraryRec_* freetype_ = nullptr;
    bool freetypeFailed_ = false;
    // Font files by where they came from; null when unreadable. FreeType reads the bytes in place.
    std::map<std::string, std::vector<uint8_t>*> bytes_;
    std::map<std::string, OpenFont*> open_;  // by file, point size and style; null when it failed
};

}  // namespace vellum
