#pragma once
#include <map>
#include <string>
#include <vector>

#include "base/Geometry.h"

struct _TTF_Font;

namespace vellum {

class Texture;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// System fonts as the game names them, measured and drawn from real font files (with SDL2_ttf; in
// the browser by its canvas, web/FontCanvas.cpp), so that sizes are the same with or without a window. A name is looked for as a font file among the
// assets first (the name itself, or with ".ttf" / ".otf"), then in the table of installed fonts;
// an unknown name falls back to DejaVu Sans with one log line. A text with letters the font does
// not have (Devanagari in a Latin face) is measured and drawn in an installed font that has them all.
// The lines of a label's text ('\n' separates them).
std::vector<std::string> splitTextLines(const std::string& text);

class FontLibrary {
public:
    static FontLibrary& instance();

    struct Face {
        std::string file;          // full path; empty when no font file is there at all
        bool emboldened = false;   // bold asked for, but the family has no bold file
    };
    Face resolve(const std::string& name, bool bold);
    // The installed fonts a text goes to whose letters the asked font lacks, in order.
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
    _TTF_Font* open(const std::string& name, float size, bool bold);
    // The font of that name, or the first fallback that has every letter of `text`.
    struct Choice {
        std::string name;
        bool bold = false;
        bool allLetters = false;
    };
    Choice choose(const std::string& text, const std::string& name, float size, bool bold);
    _TTF_Font* openFor(const std::string& text, const std::string& name, float size, bool bold);

    bool ttfReady_ = false;
    std::map<std::string, _TTF_Font*> open_;  // by file, point size and style; null when it failed
};

}  // namespace vellum
