#pragma once
#include <cstdint>
#include <vector>

namespace vellum {

class Action;

// The running actions of one node, in the order they were added, each holding a reference to
// its action. The first slot lives inside the list (inside the node) because most nodes run at
// most one action at a time; with 100k animated nodes a separate heap block per node is one more
// cache miss and 32 more bytes a frame.
class ActionSlotList {
public:
    static constexpr uint64_t kRemovedFrame = UINT64_MAX;

    struct Slot {
        Action* action;
        // The frame the action was added in, or kRemovedFrame once removed: a removed slot is
        // thus never due, so the per-frame test needs one comparison.
        uint64_t addedFrame;
        bool removed() const { return addedFrame == kRemovedFrame; }
        void markRemoved() { addedFrame = kRemovedFrame; }
    };

    ActionSlotList() : one_{nullptr, 0} {}
    ActionSlotList(const ActionSlotList&) = delete;
    ActionSlotList& operator=(const ActionSlotList&) = delete;
    ~ActionSlotList();

    uint32_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Indexes stay valid while actions are added, but slots may move: look them up again by index.
    Slot& operator[](uint32_t i) { return data()[i]; }
    const Slot& operator[](uint32_t i) const { return data()[i]; }
    Slot* begin() { return data(); }
    Slot* end() { return data() + size_; }
    const Slot* begin() const { return data(); }
    const Slot* end() const { return data() + size_; }

    void push_back(Action* action, uint64_t frame);
    // Drops removed slots, keeping the order of the others. Their references move to `released`
    // for the caller to drop once it is done walking: releasing an action can destroy nodes
    // (through what its call-backs hold), even this list's own.
    void eraseRemoved(std::vector<Action*>& released);
    // Empties the list; the references move to `released` as above.
    void clear(std::vector<Action*>& released);

private:
    bool isInline() const { return capacity_ == 1; }
    Slot* data() { return isInline() ? &one_ : many_; }
    const Slot* data() const { return isInline() ? &one_ : many_; }

    union {
        Slot one_;
        Slot* many_;
    };
    uint32_t size_ = 0;
    uint32_t capacity_ = 1;
};

}  // namespace vellum
