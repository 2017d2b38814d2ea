/*
 * Reads whole files and replaces a file only when needed: new bytes go to a ".part" file beside
 * the target, and a rename then puts them in its place. `changed` turns true only after that
 * rename has succeeded.
 */
#include "Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

bool readFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool installBytes(const std::string& path, const std::vector<uint8_t>& bytes, bool& changed, std::string& why) {
    std::vector<uint8_t> old;
    changed = false;
    // A file that is missing or cannot be opened counts as different, so it gets written even when
    // `bytes` is empty.
    if (readFileBytes(path, old) && old == bytes) return true;
    std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            why = "cannot write " + tmp;
            return false;
        }
    }
    // With an error_code, rename reports failure here instead of throwing.
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        why = "cannot replace " + path + ": " + ec.message();
        std::remove(tmp.c_str());
        return false;
    }
    changed = true;
    return true;
}

bool installText(const std::string& path, const std::string& text, bool& changed, std::string& why) {
    return installBytes(path, std::vector<uint8_t>(text.begin(), text.end()), changed, why);
}
