/*
 * Reads the asset names from the `.txt` files of a folder, one per line, and refuses a name listed
 * twice. Results are appended to `out` as the reading goes on, so after a failure it can hold part
 * of the list and `why` holds the reason.
 */
#include "Inventory.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

bool readInventory(const std::string& folder, Inventory& out, std::string& why) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    }
    // A folder that cannot be opened gives an empty loop, so the error is only seen here.
    if (ec) {
        why = "cannot read the inventory folder " + folder + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting keeps the order of names and the place reported as
    // first the same between runs.
    std::sort(files.begin(), files.end());
    std::map<std::string, std::string> seen;  // name -> where it was first listed
    for (const auto& path : files) {
        std::ifstream in(path);
        if (!in) {
            why = "cannot read " + path.string();
            return false;
        }
        out.files.push_back(path.string());
        std::string line;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#') continue;
            std::string where = path.filename().string() + ":" + std::to_string(lineNo);
            // `emplace` leaves an existing entry alone, so `it->second` still names the first
            // listing.
            auto [it, fresh] = seen.emplace(line, where);
            if (!fresh) {
                why = where + ": \"" + line + "\" is already listed at " + it->second;
                return false;
            }
            out.names.push_back(line);
        }
    }
    if (out.names.empty()) {
        why = "the inventory folder " + folder + " lists no file";
        return false;
    }
    return true;
}

// Gives the last extension in lower case with its dot: "A.tar.GZ" becomes ".gz". The `unsigned
// char` matters because `tolower` is undefined for negative values.
std::string extensionOf(const std::string& name) {
    auto dot = name.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = name.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}
