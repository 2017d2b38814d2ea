#include "base/Random.h"

namespace vellum::random {
namespace {
// Separate streams: drawing reals must not shift the integer sequence and vice versa.
std::mt19937& intEngine() { static std::mt19937 e(1); return e; }

uint32_t raw(std::mt19937& e) { return static_cast<uint32_t>(e()); }

// Uniform over [0, n) for 0 < n <= 2^32, by multiplying up and rejecting the few low words that
// would favour some results (Lemire's nearly divisionless method).
uint64_t below32(std::mt19937& e, uint64_t n) {
    uint64_t product = uint64_t{raw(e)} * n;
    auto low = static_cast<uint32_t>(product);
    if (low < n) {
        auto threshold = static_cast<uint32_t>((uint64_t{1} << 32) % n);
        while (low < threshold) {
            product = uint64_t{raw(e)} * n;
            low = static_cast<uint32_t>(product);
        }
    }
    return product >> 32;
}

// Uniform over [0, n) for n > 2^32: two words, the high one first, rejecting the incomplete top.
uint64_t below64(std::mt19937& e, uint64_t n) {
    const uint64_t threshold = (0 - n) % n;  // 2^64 mod n
    for (;;) {
        uint64_t high = raw(e);
        uint64_t x = (high << 32) | raw(e);
        if (x >= threshold) return x % n;
    }
}
}  // namespace

std::mt19937& realEngine() { static std::mt19937 e(2); return e; }

void seed(uint32_t s) {
    intEngine().seed(s);
    realEngine().seed(s ^ 0x9E3779B9u);
}

uint32_t next32() { return raw(intEngine()); }

float real(float min, float max) { return realFloat(realEngine(), min, max); }

int64_t integer(std::mt19937& engine, int64_t min, int64_t max) {
    if (max < min) return min;  // an empty range: no draw
    // A range of one value still takes its draw, so what follows does not depend on the range's width.
    const uint64_t span = static_cast<uint64_t>(max) - static_cast<uint64_t>(min);  // results less one
    uint64_t offset;
    if (span == UINT64_MAX) {
        uint64_t high = raw(engine);
        offset = (high << 32) | raw(engine);
    } else if (span < (uint64_t{1} << 32)) {
        offset = below32(engine, span + 1);
    } else {
        offset = below64(engine, span + 1);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(min) + offset);
}

// A unit value from two words (the first the low one), 53 bits of it kept; scaled to the range in
// one rounding each step. A result rounded up to max is given as min, so the interval stays half-open.
double real(std::mt19937& engine, double min, double max) {
    double low = raw(engine);
    double high = raw(engine);
    double sum = low + high * 4294967296.0;
    double unit = sum / 18446744073709551616.0;
    if (unit >= 1.0) unit = 0x1.fffffffffffffp-1;  // the largest double below 1
    double scaled = unit * (max - min);
    double v = scaled + min;
    return v < max ? v : min;
}

float realFloat(std::mt19937& engine, float min, float max) {
    float unit = static_cast<float>(raw(engine)) / 4294967296.0f;
    if (unit >= 1.0f) unit = 0x1.fffffep-1f;  // the largest float below 1
    float scaled = unit * (max - min);
    float v = scaled + min;
    return v < max ? v : min;
}

}  // namespace vellum::random
