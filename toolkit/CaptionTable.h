#pragma once
// The caption of every voice line of the pack in every language, keyed by its file name exactly as
// the game plays it (blanks included). The file names keep their spelling; the captions are written
// properly. The pack's generator speaks the other languages' lines from these texts.
#include <span>

#include "toolkit/Languages.h"

struct CaptionRow {
    const char* file;
    const char* text[kLanguageCount];  // by the index of languages(); English first
    // What the pack's voice says where it cannot say the caption as written (it would spell an
    // interjection letter by letter, or misread a word): only the generator reads it. Null: the
    // caption. "[[...]]" is the voice's own phoneme notation.
    const char* spoken[kLanguageCount] = {};
};

std::span<const CaptionRow> captionTable();
// The caption of a voice file in a language (English when that language has none); null for any
// other sound (noises, music).
const char* captionFor(const char* file, int language = kEnglish);
