// Sound files: a duration read from MP3 or WAV headers is a real length of time.
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "FuzzInput.h"
#include "media/AudioDuration.h"

namespace {
void checkDuration(std::optional<double> seconds) {
    if (seconds) fuzzinput::require(std::isfinite(*seconds) && *seconds >= 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    std::vector<uint8_t> bytes(data, data + size);
    checkDuration(vellum::mp3Duration(bytes.data(), bytes.size()));
    checkDuration(vellum::wavDuration(bytes.data(), bytes.size()));
    checkDuration(vellum::soundDuration(bytes));
    return 0;
}
