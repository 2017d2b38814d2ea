/*
 * Holds the constant table of languages and turns text into an index into it. Exact codes go
 * through languageIndex; loosely written tags go through matchLanguage, which normalises them and
 * then tries looser comparisons in turn.
 */
#include "toolkit/Languages.h"

#include <array>
#include <cctype>

namespace {
// A row's position is the language's index, shared with the caption columns: English must stay at
// kEnglish (0), and reordering rows means reordering captions too.
constexpr std::array<Language, kLanguageCount> kLanguages = {{
    {"en", "English", "en-US"},
    {"es", "Español", "es-419"},  // Latin American
    {"fr", "Français", "fr-FR"},
    {"de", "Deutsch", "de-DE"},
    {"pt-BR", "Português (Brasil)", "pt-BR"},
    {"hi", "हिन्दी", "hi-IN"},
}};

// Regions of a language that sound like the one we have ("pt-PT" -> "pt-BR").
struct Alias {
    const char* primary;
    const char* code;
};
constexpr Alias kAliases[] = {{"pt", "pt-BR"}};

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative char values, which non-ASCII bytes can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
}  // namespace

std::span<const Language> languages() { return kLanguages; }

std::optional<int> languageIndex(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (code == kLanguages[i].code) return i;
    return std::nullopt;
}

std::optional<int> matchLanguage(std::string_view tag) {
    // "pt_BR.UTF-8@euro": the encoding and modifier say nothing of the language.
    tag = tag.substr(0, tag.find_first_of(".@"));
    if (tag.empty() || tag.size() > 35) return std::nullopt;  // longer than any real language tag
    std::string dashed(tag);
    for (char& c : dashed)
        if (c == '_') c = '-';
    for (int i = 0; i < kLanguageCount; ++i)
        if (sameLetters(dashed, kLanguages[i].code)) return i;
    std::string_view primary = std::string_view(dashed).substr(0, dashed.find('-'));
    // No row is plain "pt", so "pt-PT" fails the whole-tag pass and reaches index 4 only through
    // its alias.
    for (const Alias& a : kAliases)
        if (sameLetters(primary, a.primary)) return languageIndex(a.code);
    for (int i = 0; i < kLanguageCount; ++i)
        if (sameLetters(primary, kLanguages[i].code)) return i;
    return std::nullopt;
}

std::string languageCodes() {
    std::string out;
    for (const Language& l : kLanguages) out += std::string(out.empty() ? "" : " ") + l.code;
    return out;
}
