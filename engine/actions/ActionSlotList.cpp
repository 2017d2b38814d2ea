/*
 * Stores a node's action slots in the built-in slot or in a heap block, with capacity_ telling
 * which union member is live. Adding retains the action; the destructor releases what is left,
 * while eraseRemoved and clear pass the references to the caller's vector.
 */
#include "actions/ActionSlotList.h"

#include <algorithm>

#include "actions/Action.h"

namespace vellum {

ActionSlotList::~ActionSlotList() {
    for (Slot& slot : *this) slot.action->release();
    if (!isInline()) delete[] many_;
}

void ActionSlotList::push_back(Action* action, uint64_t frame) {
    action->retain();
    if (size_ == capacity_) {
        uint32_t grown = std::max<uint32_t>(4, capacity_ * 2);
        Slot* bigger = new Slot[grown];
        // Copy before many_ is set: it shares its bytes with one_, so the assignment would
        // overwrite the only inline slot.
        std::copy(begin(), end(), bigger);
        if (!isInline()) delete[] many_;
        many_ = bigger;
        capacity_ = grown;
    }
    data()[size_++] = {action, frame};
}

void ActionSlotList::eraseRemoved(std::vector<Action*>& released) {
    Slot* slots = data();
    uint32_t out = 0;
    for (uint32_t i = 0; i < size_; ++i) {
        if (slots[i].removed())
            released.push_back(slots[i].action);
        else
            slots[out++] = slots[i];
    }
    size_ = out;
    if (!isInline() && size_ <= 1) {
        // Back inside the node: the heap block only paid off while it held several.
        Slot* heap = many_;
        // This overwrites the many_ pointer, hence the saved copy used for reading and freeing.
        one_ = size_ ? heap[0] : Slot{nullptr, 0};
        capacity_ = 1;
        delete[] heap;
    }
}

void ActionSlotList::clear(std::vector<Action*>& released) {
    for (Slot& slot : *this) released.push_back(slot.action);
    if (!isInline()) delete[] many_;
    one_ = {nullptr, 0};
    size_ = 0;
    capacity_ = 1;
}

}  // namespace vellum
