#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

// Writes RGBA rows (from the top) as a PNG file; false with a log line when the file can't be written.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height);

}  // namespace desktop
