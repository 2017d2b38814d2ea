#pragma once

namespace vellum {

// The most memory this process has held resident so far, in megabytes (0 where unknown).
double peakResidentMegabytes();
// Starts the peak over from what is resident now, where the system allows it (Linux); false if not.
bool resetPeakResident();

}  // namespace vellum
