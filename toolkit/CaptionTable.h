#pragma once
// The caption of every voice line of the pack, keyed by its file name exactly as the game plays it
// (blanks included). The file names keep their spelling; the captions are written properly.
#include <span>

struct CaptionRow {
    const char* file;
    const char* text;
};

std::span<const CaptionRow> captionTable();
// The caption of a voice file; null for any other sound (noises, music).
const char* captionFor(const char* file);
