/*
 * Measures sound files held in memory by walking their structure, so that a duration comes back
 * only if the container adds up. The WAV side checks the outer header, then steps from chunk to
 * chunk until it has a format and complete samples. The MP3 side hops from frame header to frame
 * header and demands that the hops end exactly at the last byte. Both give 0 for failure.
 */
#include "SoundFiles.h"

namespace {

// Reads without a bounds check, so callers first make sure that `at + 4` lies inside the buffer.
// The cast keeps a top byte of 0x80 or more from being shifted into the sign bit of an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
bool tagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && b[at] == tag[0] && b[at + 1] == tag[1] && b[at + 2] == tag[2] && b[at + 3] == tag[3];
}

}  // namespace

double wavSeconds(const std::vector<uint8_t>& b, std::string& problem) {
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) {
        problem = b.empty() ? "wrote no file" : "wrote something that is not a WAV file";
        return 0;
    }
    if (le32(b, 4) + 8ull != b.size()) {
        problem = "wrote a cut-short WAV file (" + std::to_string(b.size()) + " bytes, its header says " +
                  std::to_string(le32(b, 4) + 8ull) + ")";
        return 0;
    }
    uint32_t rate = 0, blockAlign = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint64_t size = le32(b, at + 4);
        if (tagAt(b, at, "fmt ") && size >= 16 && at + 8 + size <= b.size()) {
            blockAlign = le16(b, at + 8 + 12);
            rate = le32(b, at + 8 + 4);
        } else if (tagAt(b, at, "data")) {
            if (at + 8 + size > b.size()) break;
            // The format chunk must come before the samples. For 16-bit mono at 22050 Hz a block
            // is 2 bytes, so 44100 bytes give 22050 blocks, or 1 second.
            if (rate == 0 || blockAlign == 0 || size < blockAlign || size % blockAlign != 0) {
                problem = "wrote a WAV file without whole samples";
                return 0;
            }
            return double(size / blockAlign) / rate;
        }
        // RIFF chunks are padded to an even length, and the size field leaves the padding byte
        // out.
        at += 8 + size + (size & 1);
    }
    problem = "wrote a WAV file whose samples are missing or cut short";
    return 0;
}

double mp3Seconds(const std::vector<uint8_t>& b, int& frames) {
    static const int kBitrates[2][15] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
                                         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};
    static const int kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};
    size_t at = 0;
    if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    double seconds = 0;
    frames = 0;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff || (b[at + 1] & 0xe0) != 0xe0) break;
        int version = (b[at + 1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
        int layer = (b[at + 1] >> 1) & 3;    // 1: layer III
        int bitrate = b[at + 2] >> 4, rate = (b[at + 2] >> 2) & 3, padding = (b[at + 2] >> 1) & 1;
        if (version == 1 || layer != 1 || bitrate == 0 || bitrate == 15 || rate == 3) break;
        int v = version == 3 ? 0 : version == 2 ? 1 : 2;
        int hz = kRates[v][rate];
        int kbps = kBitrates[v == 0 ? 0 : 1][bitrate];
        int samples = v == 0 ? 1152 : 576;
        // Multiplying before dividing keeps the precision: at 22050 Hz and 32 kbit/s, 72 * 32 *
        // 1000 / 22050 gives 104 bytes, plus any padding.
        size_t length = static_cast<size_t>(samples / 8 * kbps * 1000 / hz + padding);
        if (at + length > b.size()) break;
        seconds += double(samples) / hz;
        ++frames;
        at += length;
    }
    return at == b.size() ? seconds : 0;  // every byte must belong to a frame
}
