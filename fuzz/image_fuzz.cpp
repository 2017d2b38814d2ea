// Picture files: whatever decodeImage accepts must make a valid texture.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "media/Texture.h"

// Decodes arbitrary bytes as a picture and aborts if an accepted one lacks pixels or four bytes
// for each, or if a refusal gives no reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    std::vector<uint8_t> bytes(data, data + size);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string why;
    if (vellum::decodeImage(bytes, width, height, rgba, why)) {
        // Casting first makes the whole product size_t, not int.
        fuzzinput::require(width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4);
    } else {
        fuzzinput::require(!why.empty());
    }
    return 0;
}
