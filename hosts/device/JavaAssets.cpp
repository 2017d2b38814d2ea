#include "device/JavaAssets.h"

#include "base/Log.h"
#include "media/AssetFile.h"
#include "media/FileLookup.h"

namespace device {

namespace {
// One line for an asset refused for its size; FileLookup counts it as missing.
void refuse(const std::string& name, long long bytes, const vellum::AssetSizeLimit& limit) {
    constexpr long long kMB = 1024 * 1024;
    if (vellum::log::once("java-asset-size:" + name))
        vellum::log::error("asset %s from Java: %lld MB, more than %s may be (%lld MB); taken as missing", name.c_str(),
                           (bytes + kMB - 1) / kMB, limit.kind, static_cast<long long>(limit.bytes) / kMB);
}
}  // namespace

JavaAssets::JavaAssets(const char* classPath) { class_.bind(classPath); }

std::optional<std::vector<uint8_t>> JavaAssets::read(const std::string& name) {
    JNIEnv* env = java::env();
    if (!env || !class_.bound()) return std::nullopt;
    jmethodID id = class_.method(env, "read", "(Ljava/lang/String;)[B");
    if (!id) return std::nullopt;
    const vellum::AssetSizeLimit& limit = vellum::assetSizeLimit(name);
    java::LocalRef text(env, env->NewStringUTF(name.c_str()));
    // Asked first where the Java side can say it, so an asset past the limit never becomes an array.
    if (jmethodID size = class_.optionalMethod(env, "size", "(Ljava/lang/String;)J")) {
        jlong bytes = env->CallStaticLongMethod(class_.get(), size, text.get());
        if (!java::failed(env, class_.path() + ".size") && bytes > static_cast<jlong>(limit.bytes)) {
            refuse(name, bytes, limit);
            return std::nullopt;
        }
    }
    java::LocalRef result(env, env->CallStaticObjectMethod(class_.get(), id, text.get()));
    if (java::failed(env, class_.path() + ".read") || !result.get()) return std::nullopt;
    auto bytes = static_cast<jbyteArray>(result.get());
    jsize length = env->GetArrayLength(bytes);
    if (static_cast<uint64_t>(length) > limit.bytes) {  // a Java side that cannot say the size first
        refuse(name, length, limit);
        return std::nullopt;
    }
    std::vector<uint8_t> out(static_cast<size_t>(length));
    if (!out.empty()) env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte*>(out.data()));
    return out;
}

void JavaAssets::install(std::shared_ptr<JavaAssets> assets) {
    auto& lookup = vellum::FileLookup::instance();
    if (!assets) {
        lookup.setReader({});
        return;
    }
    // The captured pointer keeps the reader alive for as long as the lookup holds this function.
    lookup.setReader([assets](const std::string& name) { return assets->read(name); });
}

}  // namespace device
