#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes a file of the pack only when its bytes differ from what is there (temporary file, then
// rename), so an unchanged generation leaves every file and its time stamp alone.
// Returns false with a reason on a write error; `changed` tells whether the file was replaced.
bool installBytes(const std::string& path, const std::vector<uint8_t>& bytes, bool& changed, std::string& why);
bool installText(const std::string& path, const std::string& text, bool& changed, std::string& why);
bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
