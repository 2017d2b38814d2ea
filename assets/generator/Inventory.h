#pragma once
#include <string>
#include <vector>

// The list of every asset file name the game loads, read from the inventory folder: every *.txt in
// it, in name order, one file name per line, exactly as written (blanks are part of a name);
// '#' starts a comment line, blank lines are skipped.
struct Inventory {
    std::vector<std::string> names;
    std::vector<std::string> files;  // the inventory files read, for error messages
};

// False with a reason when the folder cannot be read or a name is listed twice.
bool readInventory(const std::string& folder, Inventory& out, std::string& why);

std::string extensionOf(const std::string& name);  // ".png", ".mp3", ... (lower case)
