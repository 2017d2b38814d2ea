#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vellum {

// How long a sound lasts, read from its file without decoding the audio: MPEG audio from its
// frame headers (frames x samples per frame / sample rate, or the frame count of a Xing/Info
// header when there is one), WAV from its format and data chunks. MPEG audio in which no whole
// frame is followed by another frame's header gives nullopt, as the decoder plays nothing of it.
std::optional<double> mp3Duration(const uint8_t* data, size_t size);
std::optional<double> wavDuration(const uint8_t* data, size_t size);
std::optional<double> soundDuration(const std::vector<uint8_t>& bytes);

// Durations by file name, looked up through FileLookup and read once per name. A missing or
// unmeasurable file is reported once and gives nullopt.
class SoundDurationCache {
public:
    // `report`: a missing or unmeasurable file is reported (once) as a missing asset.
    std::optional<double> durationOf(const std::string& file, bool report = true);
    // Measures a sound on the decode worker; durationOf takes the result. A file that cannot be
    // measured is left to durationOf, which reports it.
    void preload(const std::string& file);

private:
    std::unordered_map<std::string, std::optional<double>> known_;
    std::shared_ptr<int> alive_ = std::make_shared<int>();  // hand-overs outlive no cache
};

}  // namespace vellum
