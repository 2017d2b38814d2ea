#pragma once
#include <string>
#include <vector>

#include "Processes.h"

// Every .mp3 of the pack. Music loops and noises have a sox recipe by name (SoundRecipes.cpp);
// every other .mp3 is a voice line, spoken by espeak-ng from its own name.
enum class SoundKind { Voice, Effect, Music };

SoundKind soundKindOf(const std::string& name);
// The sentence a voice line says: the name without ".mp3" and trailing blanks.
std::string sentenceOf(const std::string& name);

// The tool chain that makes `name` into `outPath` (WAV in `scratchDir`, then MP3).
ToolJob soundJob(const std::string& name, const std::string& scratchDir, const std::string& outPath, int index);

// The names the sox recipes cover; each must be in the inventory.
std::vector<std::string> synthesisedSoundNames();
