#pragma once
#include <string>
#include <vector>

#include "Processes.h"
struct CaptionRow;  // toolkit/CaptionTable.h

// Every .mp3 of the pack. Music loops and noises have a sox recipe by name (SoundRecipes.cpp);
// every other .mp3 is a voice line, spoken by espeak-ng from its English caption.
enum class SoundKind { Voice, Effect, Music };

SoundKind soundKindOf(const std::string& name);
// The sentence a voice line says: the name without ".mp3" and trailing blanks.
std::string sentenceOf(const std::string& name);
// The words a voice line says in a language: the row's spoken text where it has one, else its caption.
std::string spokenTextOf(const CaptionRow& row, int language);
// The espeak-ng voice a language's lines are spoken with ("es" -> "es-419+f3"); null for none.
const char* espeakVoiceOf(const std::string& language);
// The words an English voice line says: its caption in toolkit/CaptionTable.cpp (some file names are
// misspelt, and the game asks for them so) or its spoken text, else its sentence.
std::string spokenEnglishOf(const std::string& name);

// The tool chain that makes `name` into `outPath` (WAV in `scratchDir`, then MP3).
ToolJob soundJob(const std::string& name, const std::string& scratchDir, const std::string& outPath, int index);

// A voice line in another language: the file "CODE/NAME" of the pack (the game asks for NAME and
// finds it in the folder of the chosen language), spoken from that language's caption.
struct TranslatedLine {
    std::string file;      // "es/WOW .mp3"
    std::string language;  // "es"
    std::string sentence;  // "¡Guau!"
};
// Every voice line of `names` in every language after English that has a caption for it; a language
// without a voice of its own is named in `problems`.
std::vector<TranslatedLine> translatedLines(const std::vector<std::string>& names, std::vector<std::string>& problems);
// The languages after English: the folders the translated lines go to.
std::vector<std::string> translatedLanguages();
ToolJob translatedJob(const TranslatedLine& line, const std::string& scratchDir, const std::string& outPath, int index);

// The names the sox recipes cover; each must be in the inventory.
std::vector<std::string> synthesisedSoundNames();

// "en 66 files 412 KB, es 66 files 455 KB, ...": the voice lines of each language in the pack at `out`.
std::string voiceSizes(const std::vector<std::string>& names, const std::vector<TranslatedLine>& translated,
                       const std::string& out);
