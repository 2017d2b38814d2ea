#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace vellum {

// How the event log writes numbers. The game's numbers are floats, and a float widened to a
// double prints with the widening's noise (0.85f as 0.8500000238418579); the log writes each as
// the shortest decimal that reads back as the same float (0.85).

// The double nearest to the float's shortest decimal; it prints as that decimal.
double logNumber(float v);

// Rewrites, through objects and arrays, every number of `j` that holds a float's value exactly
// as logNumber of that float. Integers and other doubles stay as they are.
void logNumbers(nlohmann::json& j);

// One record as a line of the log (no newline): compact JSON, keys in order, each double as its
// shortest decimal (the JSON library's own writer sometimes gives 17 digits where fewer read
// back the same), odd bytes in strings replaced rather than fatal.
std::string logLine(const nlohmann::json& record);

// The shortest decimals worked out with printf, for a standard library without floating-point
// to_chars (the browser build's); written as to_chars writes them, so the log reads the same.
namespace printf_digits {
double shortestOfFloat(float v);
std::string shortestText(double v, bool plain);  // plain digits, or with an exponent ("1.5e-05")
}  // namespace printf_digits

}  // namespace vellum
