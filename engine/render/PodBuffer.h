#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace vellum {

// A growable array of plain values that hands out room to write in place, uninitialised: the
// draw list appends hundreds of thousands of vertices a frame, and a vector would either
// zero them first or take each through a general insert. Keeps its capacity across clear().
template <typename T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    PodBuffer() = default;
    PodBuffer(const PodBuffer&) = delete;
    PodBuffer& operator=(const PodBuffer&) = delete;
    ~PodBuffer() { std::free(data_); }

    // Room for n more values at the end, to be written by the caller.
    T* grow(size_t n) {
        if (size_ + n > capacity_) reserve(size_ + n);
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    void append(const T* values, size_t n) {
        if (n) std::memcpy(grow(n), values, n * sizeof(T));
    }
    void clear() { size_ = 0; }
    // Takes back the last n values handed out.
    void shrink(size_t n) { size_ -= n < size_ ? n : size_; }
    T* data() { return data_; }

    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_; }
    const T& operator[](size_t i) const { return data_[i]; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    void reserve(size_t wanted) {
        size_t capacity = capacity_ ? capacity_ : 256;
        while (capacity < wanted) capacity *= 2;
        void* grown = std::realloc(data_, capacity * sizeof(T));
        if (!grown) throw std::bad_alloc();
        data_ = static_cast<T*>(grown);
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0;
};

}  // namespace vellum
