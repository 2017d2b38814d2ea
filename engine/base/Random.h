#pragma once
#include <cstdint>
#include <random>

namespace vellum {

// The two random sources the game draws from: a uniform 32-bit integer source (the platform's)
// and the engine's uniform real generator (a Mersenne twister). Both are seedable so that tests
// and scripted runs repeat exactly.
//
// The standard's distribution objects are left to each library to define, so the same seed gives
// other numbers under another standard library; every draw here goes through the engine's own
// distributions below instead, which give the same numbers on every compiler and processor.
namespace random {
void seed(uint32_t seed);
uint32_t next32();                    // uniform over [0, 2^32)
float real(float min, float max);     // uniform over [min, max)
std::mt19937& realEngine();

// From a raw 32-bit generator.
int64_t integer(std::mt19937& engine, int64_t min, int64_t max);  // uniform over [min, max], no modulo bias
double real(std::mt19937& engine, double min, double max);        // uniform over [min, max)
float realFloat(std::mt19937& engine, float min, float max);      // uniform over [min, max)
}  // namespace random

}  // namespace vellum
