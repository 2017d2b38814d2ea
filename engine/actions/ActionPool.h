#pragma once
#include <cstddef>

namespace vellum {

// Where action objects live: one pool per object size. The actions made together (a node's
// repeat, its sequence and the parts, node after node) land side by side in their pools, so a
// frame that steps many nodes walks each pool in order and touches no allocator headers, rather
// than hopping through the general heap. Freed places are reused by the next action of that
// size. Actions are made and dropped on the main thread only.
class ActionPool {
public:
    static void* allocate(std::size_t size);
    static void release(void* p, std::size_t size) noexcept;
};

}  // namespace vellum
