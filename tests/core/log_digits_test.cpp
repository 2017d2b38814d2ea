// The event log's numbers written without floating-point to_chars (the browser build's standard
// library lacks it) must read exactly as with it, or the page's event log would differ from the
// native one. Here both ways exist, so every kind of float and double is compared.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/LogText.h"

namespace {

double viaToChars(float v) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, v).ptr;
    double d = 0;
#if __cpp_lib_to_chars >= 201611L
    std::from_chars(text, end, d);
#else
    // A standard library without floating-point from_chars: strtod reads the same correctly rounded value.
    d = std::strtod(std::string(text, end).c_str(), nullptr);
#endif
    return d;
}

std::string viaToChars(double v, bool plain) {
    char text[400];
    auto end = std::to_chars(text, text + sizeof text, v, plain ? std::chars_format::fixed : std::chars_format::scientific).ptr;
    return std::string(text, end);
}

float floatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

TEST(LogDigits, FloatsReadAsWithToChars) {
    std::vector<float> cases = {0.85f, 0.1f, 1.0f, -90.04565f, 374.0f, 1e-5f, 3.4e38f, 1.17549435e-38f, 1e-45f,
                                16777216.0f, 0.5f, 1024.0f, 768.0f, 0.0166666675f};
    for (int e = -126; e <= 127; ++e) cases.push_back(std::ldexp(1.0f, e));  // where the gaps are uneven
    std::mt19937 random(7);
    for (int i = 0; i < 100000; ++i) cases.push_back(floatFromBits(random()));
    for (float f : cases) {
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(vellum::printf_digits::shortestOfFloat(f), viaToChars(f)) << std::hexfloat << f;
    }
}

TEST(LogDigits, DoublesWriteAsWithToChars) {
    std::vector<double> cases = {0.0, -0.0, 0.85, 126.1333, 22.2, 1e15, 1.5e-5, 1e-4, 123456789012345.6, 0.1 + 0.2,
                                 -7.25, 5e-324, 1.7976931348623157e308};
    std::mt19937_64 random(11);
    for (int i = 0; i < 30000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d)) cases.push_back(d);
        cases.push_back(static_cast<double>(vellum::logNumber(floatFromBits(static_cast<uint32_t>(bits)))));
    }
    for (double d : cases) {
        if (!std::isfinite(d)) continue;
        double size = std::fabs(d);
        bool plain = size == 0 || (size >= 1e-4 && size < 1e15);  // as the log chooses
        ASSERT_EQ(vellum::printf_digits::shortestText(d, plain), viaToChars(d, plain)) << std::hexfloat << d;
        ASSERT_EQ(vellum::printf_digits::shortestText(d, false), viaToChars(d, false)) << std::hexfloat << d;
    }
}
