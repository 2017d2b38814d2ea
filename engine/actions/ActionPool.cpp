/*
 * Serves action memory from size classes 8 bytes apart, up to 256 bytes. A request takes a freed
 * slot of its class first, else the next piece of that class's newest slab, and a new slab is made
 * when the piece does not fit. Larger sizes go to the general heap. Release finds the way back
 * from the size alone, so it must be given the size used to allocate.
 */
#include "actions/ActionPool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VELLUM_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VELLUM_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VELLUM_POISON(p, n) ((void)(p), (void)(n))
#define VELLUM_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vellum {

namespace {
constexpr std::size_t kGrain = 8;
constexpr std::size_t kLargest = 256;  // bigger actions are rare: the general heap takes them
constexpr std::size_t kSlabBytes = 64 * 1024;

// Lies over the first bytes of a freed slot, so the free list needs no memory of its own.
struct FreeSlot {
    FreeSlot* next;
};

struct SizeClass {
    FreeSlot* free = nullptr;
    char* cursor = nullptr;  // the unused end of the newest slab
    char* end = nullptr;
};

struct Pools {
    std::array<SizeClass, kLargest / kGrain + 1> classes{};
    // Slabs live as long as the program: an action may be dropped during static destruction.
    std::vector<char*> slabs;
};

Pools& pools() {
    static Pools* p = new Pools();
    return *p;
}

// Rounds up to a multiple of 8: 20 becomes 27 / 8 * 8 = 24, which is class 3.
std::size_t slotSize(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }
}  // namespace

void* ActionPool::allocate(std::size_t size) {
    std::size_t bytes = slotSize(size);
    if (bytes > kLargest) return ::operator new(size);
    Pools& all = pools();
    SizeClass& c = all.classes[bytes / kGrain];
    if (FreeSlot* slot = c.free) {
        // The link sits inside the poisoned slot, so it can be read only after this.
        VELLUM_UNPOISON(slot, bytes);
        c.free = slot->next;
        return slot;
    }
    if (static_cast<std::size_t>(c.end - c.cursor) < bytes) {
        char* slab = static_cast<char*>(::operator new(kSlabBytes, std::align_val_t{64}));
        all.slabs.push_back(slab);
        c.cursor = slab;
        // Cut to whole slots: 24-byte slots give 2730 * 24 = 65520, leaving the last 16 bytes
        // unused.
        c.end = slab + kSlabBytes / bytes * bytes;
        VELLUM_POISON(slab, kSlabBytes);
    }
    void* p = c.cursor;
    c.cursor += bytes;
    VELLUM_UNPOISON(p, bytes);
    return p;
}

void ActionPool::release(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t bytes = slotSize(size);
    if (bytes > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& c = pools().classes[bytes / kGrain];
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = c.free;
    c.free = slot;
    VELLUM_POISON(p, bytes);
}

}  // namespace vellum
