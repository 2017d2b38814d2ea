#include "device/JavaAssets.h"

#include "media/FileLookup.h"

namespace device {

JavaAssets::JavaAssets(const char* classPath) { class_.bind(classPath); }

std::optional<std::vector<uint8_t>> JavaAssets::read(const std::string& name) {
    JNIEnv* env = java::env();
    if (!env || !class_.bound()) return std::nullopt;
    jmethodID id = class_.method(env, "read", "(Ljava/lang/String;)[B");
    if (!id) return std::nullopt;
    java::LocalRef text(env, env->NewStringUTF(name.c_str()));
    java::LocalRef result(env, env->CallStaticObjectMethod(class_.get(), id, text.get()));
    if (java::failed(env, class_.path() + ".read") || !result.get()) return std::nullopt;
    auto bytes = static_cast<jbyteArray>(result.get());
    std::vector<uint8_t> out(static_cast<size_t>(env->GetArrayLength(bytes)));
    if (!out.empty()) env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(out.size()), reinterpret_cast<jbyte*>(out.data()));
    return out;
}

void JavaAssets::install(std::shared_ptr<JavaAssets> assets) {
    auto& lookup = vellum::FileLookup::instance();
    if (!assets) {
        lookup.setReader({});
        return;
    }
    lookup.setReader([assets](const std::string& name) { return assets->read(name); });
}

}  // namespace device
