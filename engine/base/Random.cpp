#include "base/Random.h"

namespace vellum::random {
namespace {
// Separate streams: drawing reals must not shift the integer sequence and vice versa.
std::mt19937& intEngine() { static std::mt19937 e(1); return e; }
}  // namespace

std::mt19937& realEngine() { static std::mt19937 e(2); return e; }

void seed(uint32_t s) {
    intEngine().seed(s);
    realEngine().seed(s ^ 0x9E3779B9u);
}

uint32_t next32() { return static_cast<uint32_t>(intEngine()()); }

float real(float min, float max) {
    std::uniform_real_distribution<float> d(min, max);
    float v = d(realEngine());
    return v < max ? v : min;  // the distribution may round up to max; keep the interval half-open
}

}  // namespace vellum::random
