// Atlas text: parsing never fails outright, and every region it keeps belongs to a page.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "spine/Atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzinput::Scope scope;
    std::string text(reinterpret_cast<const char*>(data), size);
    auto atlas = vellum::skel::Atlas::parse(text, "fuzz.atlas", /*loadPages=*/false);
    fuzzinput::require(atlas != nullptr);
    for (const auto& r : atlas->regions()) {
        fuzzinput::require(r.page >= 0 && static_cast<size_t>(r.page) < atlas->pages().size());
        fuzzinput::require(std::isfinite(r.u) && std::isfinite(r.v) && std::isfinite(r.u2) && std::isfinite(r.v2));
        fuzzinput::require(atlas->findRegion(r.name) != nullptr);
    }
    return 0;
}
