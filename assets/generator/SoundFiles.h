#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reads the sound files the tools hand over, to tell a whole file from a missing, torn or
// cut-short one before it goes into the pack.

// The seconds of sound in a PCM WAV file, or 0 with `problem` saying what is wrong: not a WAV,
// no samples, or fewer bytes than its header promises (a writer stopped before the end).
double wavSeconds(const std::vector<uint8_t>& bytes, std::string& problem);

// Walks the MPEG audio frames of a file (after an ID3v2 tag, if any) and adds up their seconds.
// Gives 0 when the file holds no run of valid layer III frames or a byte belongs to no frame.
double mp3Seconds(const std::vector<uint8_t>& bytes, int& frames);
