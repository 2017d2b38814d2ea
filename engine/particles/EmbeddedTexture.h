#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vellum {

class Texture;

// Designer files can carry their picture inline: base64 text of a gzip'd (or zlib'd, or plain)
// image file. These turn that text back into the file's bytes and then into a texture.
std::optional<std::vector<uint8_t>> decodeBase64(const std::string& text);
// Undoes gzip or zlib compression; bytes that are neither come back unchanged.
std::optional<std::vector<uint8_t>> inflateIfCompressed(const std::vector<uint8_t>& bytes, std::string& why);
// Null with a reason when any step fails. The texture is autoreleased.
Texture* textureFromEmbeddedData(const std::string& base64, const std::string& name, std::string& why);

}  // namespace vellum
