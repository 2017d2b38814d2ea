/*
 * Reads the process's peak resident memory from getrusage, and can restart that peak through
 * Linux's /proc.
 */
#include "base/ProcessMemory.h"

#include <sys/resource.h>

#include <fstream>

namespace vellum {

double peakResidentMegabytes() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
#ifdef __APPLE__
    return static_cast<double>(usage.ru_maxrss) / (1024.0 * 1024.0);  // bytes there
#else
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes
#endif
}

bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    // Flushing here makes a refused write show in the result.
    return clear && (clear << "5").flush();
}

}  // namespace vellum
