#pragma once
// The languages the game speaks. English is the pack's own files; every other language has its
// voice lines in a folder named by its code beside them ("es/WOW .mp3"), and its captions in the
// caption table's column of the same index.
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct Language {
    const char* code;  // as the store, the host and the command line give it
    const char* name;  // in the language itself
    // The regional form the captions are written in and the voice speaks (a language tag): every
    // other region of the language gets this one ("es-ES" and "es-MX" get Latin American Spanish).
    const char* form;
};

constexpr int kLanguageCount = 6;
constexpr int kEnglish = 0;

std::span<const Language> languages();
// The index of a code exactly as the table writes it; nullopt for any other text.
std::optional<int> languageIndex(std::string_view code);
// A language tag as hosts and systems write it ("pt_BR.UTF-8", "de-AT", "FR", "hi-IN") matched to
// one of the languages: the whole tag first, then its first part alone ("de-AT" -> "de"); a
// Portuguese tag of any region is "pt-BR". Nullopt when none fits.
std::optional<int> matchLanguage(std::string_view tag);
// "en es fr ...", for messages.
std::string languageCodes();
