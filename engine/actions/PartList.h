#pragma once
#include <cstdint>
#include <vector>

namespace vellum {

class FiniteTimeAction;

// The parts of a composite action, fixed when it is made, each holding a reference. Up to
// kInline parts live inside the composite itself: stepping then reads no separate heap block.
class PartList {
public:
    static constexpr uint32_t kInline = 3;

    PartList() : inline_{} {}
    PartList(const PartList&) = delete;
    PartList& operator=(const PartList&) = delete;
    ~PartList();

    void assign(const std::vector<FiniteTimeAction*>& parts);
    uint32_t size() const { return size_; }
    FiniteTimeAction* operator[](uint32_t i) const { return data()[i]; }
    FiniteTimeAction* const* begin() const { return data(); }
    FiniteTimeAction* const* end() const { return data() + size_; }

private:
    bool isInline() const { return size_ <= kInline; }
    FiniteTimeAction* const* data() const { return isInline() ? inline_ : heap_; }
    void reset();

    union {
        FiniteTimeAction* inline_[kInline];
        FiniteTimeAction** heap_;
    };
    uint32_t size_ = 0;
};

}  // namespace vellum
