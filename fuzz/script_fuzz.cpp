// Simulator scripts: a script either parses or names the line at fault.
#include <cstdint>
#include <set>
#include <string>

#include "FuzzInput.h"
#include "sim/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    static const std::set<std::string> kHostFunctions = {"ScaleMyView", "isshowFullAdAtLevelScreenFromService"};
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = vellum::Script::parse(text, kHostFunctions, error);
    if (!script) fuzzinput::require(error.rfind("line ", 0) == 0);
    return 0;
}
