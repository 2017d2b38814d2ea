#pragma once
#include <string>
#include <vector>

// Every file name the game loads, byte for byte: the lines of assets/inventory/*.txt in file order,
// compiled in. The pack generator makes exactly these files and --check-assets asks a folder for them.
const std::vector<std::string>& assetInventory();
