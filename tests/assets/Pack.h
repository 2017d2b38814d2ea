#pragma once
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AssetInventory.h"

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

// Every name of the inventory files, in their order: the list compiled into the game.
inline std::vector<std::string> inventory() { return assetInventory(); }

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
