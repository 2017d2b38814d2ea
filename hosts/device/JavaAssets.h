#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/JavaCalls.h"

namespace device {

// The game's asset files read by the phone's Java side (out of the app package):
// `static byte[] read(String name)` of the class given, null when there is no such asset, and,
// where the Java side can say it, `static long size(String name)` (-1 when it cannot), asked
// first. An asset past its kind's size limit (assetSizeLimit, 64 MB for a picture) is refused
// with one line and is a missing asset, whichever way its size is known.
class JavaAssets {
public:
    static constexpr const char* kClass = "org/vellum/lib/VellumAssets";
    explicit JavaAssets(const char* classPath = kClass);

    // The bytes of an asset, or nullopt (missing, or the Java side failed).
    std::optional<std::vector<uint8_t>> read(const std::string& name);
    // Makes the engine's asset lookup read through this.
    static void install(std::shared_ptr<JavaAssets> assets);

private:
    java::StaticClass class_;
};

}  // namespace device
