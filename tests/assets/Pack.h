#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The built pack and its inventory, as the tests of tests/assets read them.
namespace pack {

inline std::string path(const std::string& name) { return std::string(ASSET_PACK_DIR) + "/" + name; }

inline std::vector<uint8_t> bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every name of the inventory files, in their order: one per line, '#' comments, blanks skipped.
inline std::vector<std::string> inventory() {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(ASSET_INVENTORY_DIR))
        if (e.path().extension() == ".txt") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> names;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] != '#') names.push_back(line);
        }
    }
    return names;
}

inline bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

inline std::vector<std::string> inventoryWith(const std::string& extension) {
    std::vector<std::string> out;
    for (const auto& n : inventory())
        if (endsWith(n, extension)) out.push_back(n);
    return out;
}

}  // namespace pack
