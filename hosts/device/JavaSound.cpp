/*
 * Forwards music and effect requests to static Java methods, and keeps a record of each effect to
 * work out from its file's length and a steady clock whether it still sounds. playEffect writes
 * the record, pausing and resuming move time between its fields, and sounding() judges it.
 * Finished records are dropped when isEffectPlaying or playingEffects meets them, the others by
 * the stop calls. The map has no lock of its own, so calls must not overlap.
 */
#include "device/JavaSound.h"

#include <cstdarg>

namespace device {

namespace {
// A Java string for a file name, released with the scope.
struct JavaText {
    // A thread attached from native code has no Java caller to return to, so a local reference
    // left undeleted would last until the thread detaches.
    JavaText(JNIEnv* env, const std::string& s) : ref(env, env->NewStringUTF(s.c_str())) {}
    jstring get() const { return static_cast<jstring>(ref.get()); }
    java::LocalRef ref;
};
}  // namespace

JavaSoundBackend::JavaSoundBackend(const char* classPath) { class_.bind(classPath); }

// The arguments must match the signature in number and type, as nothing checks them. They follow
// C's promotion rules: a float travels as a double and a jboolean as an int, which is how JNI
// reads them back for F and Z. The signature must end in V, because the call made is the void one.
void JavaSoundBackend::callVoid(const char* method, const char* signature, ...) {
    JNIEnv* env = java::env();
    if (!env || !class_.bound()) return;
    jmethodID id = class_.method(env, method, signature);
    if (!id) return;
    va_list args;
    va_start(args, signature);
    env->CallStaticVoidMethodV(class_.get(), id, args);
    va_end(args);
    // Clears what the method threw: with an exception pending, most later JNI calls on this thread
    // are not allowed.
    java::failed(env, class_.path() + "." + method);
}

void JavaSoundBackend::playMusic(const std::string& file, bool loop) {
    JNIEnv* env = java::env();
    if (!env) return;
    JavaText name(env, file);
    callVoid("playMusic", "(Ljava/lang/String;Z)V", name.get(), static_cast<jboolean>(loop));
}

void JavaSoundBackend::pauseMusic() { callVoid("pauseMusic", "()V"); }
void JavaSoundBackend::resumeMusic() { callVoid("resumeMusic", "()V"); }
void JavaSoundBackend::stopMusic() { callVoid("stopMusic", "()V"); }
void JavaSoundBackend::setMusicVolume(float volume) { callVoid("setMusicVolume", "(F)V", static_cast<jdouble>(volume)); }

bool JavaSoundBackend::isMusicPlaying() {
    JNIEnv* env = java::env();
    if (!env || !class_.bound()) return false;
    jmethodID id = class_.method(env, "isMusicPlaying", "()Z");
    if (!id) return false;
    jboolean playing = env->CallStaticBooleanMethod(class_.get(), id);
    // After an exception the returned value means nothing, so failed() is asked first and the
    // music then counts as not playing.
    return !java::failed(env, class_.path() + ".isMusicPlaying") && playing;
}

// The record is stored whether or not Java was reached. A javaId of 0 marks an effect with nothing
// to stop on the Java side, and a length of 0 skips the Java call altogether.
void JavaSoundBackend::playEffect(unsigned id, const vellum::EffectRequest& request, float effectsVolume) {
    Effect e;
    e.loop = request.loop;
    e.since = Clock::now();
    // Its length tells when it has finished; a file that cannot be read is reported by the lookup
    // and counts as over at once (its id still stops harmlessly).
    e.duration = durations_.durationOf(request.file).value_or(0);
    JNIEnv* env = java::env();
    if (env && class_.bound() && e.duration > 0) {
        if (jmethodID m = class_.method(env, "playEffect", "(Ljava/lang/String;ZF)I")) {
            JavaText name(env, request.file);
            // The volume sent is the request's gain times the effects volume: 0.5 at 0.8 gives
            // 0.4.
            e.javaId = env->CallStaticIntMethod(class_.get(), m, name.get(), static_cast<jboolean>(request.loop),
                                                static_cast<jdouble>(request.gain * effectsVolume));
            if (java::failed(env, class_.path() + ".playEffect")) e.javaId = 0;
        }
    }
    effects_[id] = e;
}

void JavaSoundBackend::stopEffect(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    // Without a Java id there is nothing to stop over there; only the record goes.
    if (it->second.javaId) callVoid("stopEffect", "(I)V", it->second.javaId);
    effects_.erase(it);
}

void JavaSoundBackend::stopAllEffects() {
    callVoid("stopAllEffects", "()V");
    effects_.clear();
}

void JavaSoundBackend::pauseAllEffects() {
    callVoid("pauseAllEffects", "()V");
    const auto now = Clock::now();
    for (auto& [id, e] : effects_)
        if (!e.paused) {
            // Banks the stretch since the start or last resume. A 3 s effect started at 10 s and
            // paused at 12 s has played 2; resumed at 20 s, it ends at 21 s. Effects already
            // paused are passed over, or a second pause would count the silence as played time.
            e.played += std::chrono::duration<double>(now - e.since).count();
            e.paused = true;
        }
}

void JavaSoundBackend::resumeAllEffects() {
    callVoid("resumeAllEffects", "()V");
    const auto now = Clock::now();
    for (auto& [id, e] : effects_)
        if (e.paused) {
            e.paused = false;
            // The stretch restarts here, so the time spent paused is never added to `played`.
            e.since = now;
        }
}

// A looping or paused effect has no end on the clock, so it sounds for as long as its record
// exists, unless its file gave no length. The others compare banked time plus the current stretch
// with the length.
bool JavaSoundBackend::sounding(const Effect& e) const {
    if (e.loop || e.paused) return e.duration > 0;
    return e.played + std::chrono::duration<double>(Clock::now() - e.since).count() < e.duration;
}

bool JavaSoundBackend::isEffectPlaying(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return false;
    if (sounding(it->second)) return true;
    effects_.erase(it);
    return false;
}

std::vector<unsigned> JavaSoundBackend::playingEffects() {
    std::vector<unsigned> ids;
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (sounding(it->second)) {
            ids.push_back(it->first);
            ++it;
        } else {
            // erase() hands back the next entry, so only the other branch steps the iterator
            // itself.
            it = effects_.erase(it);
        }
    }
    return ids;
}

bool JavaSoundBackend::canPlayEffect(const std::string& file) {
    auto duration = durations_.durationOf(file, false);  // an effect the asset reader has and that decodes
    return duration && *duration > 0;
}

void JavaSoundBackend::preloadSound(const std::string& file, bool music) {
    if (music) return;  // the media player streams music from the package
    JNIEnv* env = java::env();
    if (!env) return;
    JavaText name(env, file);
    callVoid("preloadEffect", "(Ljava/lang/String;)V", name.get());
}

}  // namespace device
