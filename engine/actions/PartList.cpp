/*
 * Manages the references and storage of a part list; size_ decides which union member is in use,
 * so it changes only after the old storage is released.
 */
#include "actions/PartList.h"

#include <algorithm>

#include "actions/Action.h"

namespace vellum {

PartList::~PartList() { reset(); }

void PartList::reset() {
    for (FiniteTimeAction* p : *this) p->release();
    if (!isInline()) delete[] heap_;
    size_ = 0;
}

void PartList::assign(const std::vector<FiniteTimeAction*>& parts) {
    // Retained before the reset, so a part present in both lists is not destroyed in between.
    for (FiniteTimeAction* p : parts) p->retain();
    reset();
    size_ = static_cast<uint32_t>(parts.size());
    FiniteTimeAction** out = inline_;
    if (!isInline()) out = heap_ = new FiniteTimeAction*[size_];
    std::copy(parts.begin(), parts.end(), out);
}

}  // namespace vellum
