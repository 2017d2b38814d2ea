// GL drivers and the X libraries keep allocations for the life of the process, and LeakSanitizer
// reports them at exit. The drivers are pinned in memory so that their frames still name their
// library then (an unloaded one shows as an unknown module, which no pattern can match).
// Nothing of ours is hidden by these patterns.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libfontconfig.so\n";
}

namespace {
[[maybe_unused]] const bool pinned = [] {
    for (const char* lib : {"libGLX_mesa.so.0", "libEGL_mesa.so.0", "libglapi.so.0",
                            "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    return true;
}();
}  // namespace
