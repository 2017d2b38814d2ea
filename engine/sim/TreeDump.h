#pragma once
#include <nlohmann/json.hpp>

namespace vellum {

class Node;

// Every node under `root`, depth first in draw order, as the `tree` event lists them.
nlohmann::json dumpTree(Node* root);

}  // namespace vellum
