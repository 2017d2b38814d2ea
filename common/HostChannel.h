#pragma once
// The seam between the game and its Java host: a static void Java method, by class path, name and
// signature. On the phone it goes through JNI; without a JVM the simulator records it.
#include <memory>

class HostChannel {
public:
    virtual ~HostChannel() = default;
    // Calls the method if it can be found; does nothing otherwise.
    virtual void callStaticVoid(const char* classPath, const char* method, const char* signature) = 0;

    static HostChannel& current();
    static void install(std::unique_ptr<HostChannel> channel);
};

// Writes each call as a `host` event.
class SimulatorHostChannel : public HostChannel {
public:
    void callStaticVoid(const char* classPath, const char* method, const char* signature) override;
};
