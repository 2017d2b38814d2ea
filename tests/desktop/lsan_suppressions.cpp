// GL drivers and the X libraries keep allocations for the life of the process; LeakSanitizer
// reports them at exit. Nothing of ours is hidden by these patterns.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libGL.so\n"
           "leak:libEGL_mesa\n"
           "leak:libEGL.so\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libdbus\n"
           "leak:libfontconfig\n";
}
