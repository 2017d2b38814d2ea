#pragma once
#include <cstdint>
#include <random>

namespace vellum {

// The two random sources the game draws from: a uniform 32-bit integer source (the platform's)
// and the engine's uniform real generator (a Mersenne twister). Both are seedable so that tests
// and scripted runs repeat exactly.
namespace random {
void seed(uint32_t seed);
uint32_t next32();                    // uniform over [0, 2^32)
float real(float min, float max);     // uniform over [min, max)
std::mt19937& realEngine();
}  // namespace random

}  // namespace vellum
